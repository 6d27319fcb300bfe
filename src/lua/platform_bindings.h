// The engine's classes as the scripts see them: GameObject, Transform, Component, Camera, Animator,
// Time, Input, Screen, Application and the log. The math types come with the bridge itself.
#pragma once

#include "luabind/state.h"

void RegisterPlatformBindings(luabind::State& state);
