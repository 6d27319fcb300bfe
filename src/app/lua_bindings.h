// What the executable itself offers the scripts: pictures of chosen frames (engine::ScreenCapture),
// which only the executable's frame output can take.
#pragma once

namespace luabind {
class State;
}

namespace app {

void RegisterAppBindings(luabind::State& state);

}  // namespace app
