// The platform layers as the scripts see them, in one registrar the program runs first on every Lua
// environment: the math types (platform_math_bindings.h) and the scene classes (Object, GameObject,
// Component, Transform, Time: platform_scene_bindings.h), which every later class builds on; then the
// engine's Camera, Animator, LineRenderer, Input, Screen, Application, Prefs and the log as Debug
// (here); the assets (platform_asset_bindings.h), the UI toolkit (platform_ui_bindings.h) and the tween
// handles (platform_tween_bindings.h).
#pragma once

#include "luabind/state.h"

namespace lua {

void RegisterPlatformBindings(luabind::State& state);

}  // namespace lua
