// What the combat binding files share: state handlers from script functions, and the conversions
// that every file must see the same way.
#pragma once

#include "combat/fps_fsm.h"
#include "ecs/lua/lua_callback.h"
#include "ecs/lua/lua_value.h"
#include "luabind/luabind.h"

namespace Scripts {

// A script state: called with the machine and the object; the same function is the same state.
using ScriptState = GameMain::ECS::CallbackPtr<void(FPSFsm* fsm, engine::GameObject* go)>;

inline StateHandler StateOfScript(const ScriptState& s) {
    if (!s) return nullptr;
    return MakeState([s](FPSFsm& fsm, engine::GameObject* go) { (*s)(&fsm, go); }, s->identity());
}

}  // namespace Scripts
