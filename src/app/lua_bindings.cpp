/*
 * Binds the static CaptureScreenshot call into the given Lua state under the script class
 * ScreenCapture.
 */
#include "app/lua_bindings.h"

#include "engine/screen_capture.h"
#include "luabind/luabind.h"

namespace app {

void RegisterAppBindings(luabind::State& state) {
    luabind::Class<engine::ScreenCapture>(state.L(), "ScreenCapture")
        .StaticMethod<&engine::ScreenCapture::CaptureScreenshot>("CaptureScreenshot");
}

}  // namespace app
