// The engine's classes as the scripts see them, beyond the scene classes and math types the bridge binds
// itself (Object, GameObject, Component, Transform, Time, Vector3 ...): Camera, Animator, Input, Screen,
// Application, Prefs and the log as Debug; then the assets and the UI toolkit
// (platform_asset_bindings.h, platform_ui_bindings.h).
#pragma once

#include "luabind/state.h"

void RegisterPlatformBindings(luabind::State& state);
