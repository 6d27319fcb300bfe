// Assets as the scripts see them: AssetBundle (and the request of an asynchronous load), Texture2D,
// SceneFile templates with GameObject.Instantiate, and the skeletal animation component with its
// animation state ("Skeletal.SkeletonAnimation", "Skeletal.AnimationState", "Skeletal.TrackEntry").
//
// Bundles, textures and templates are shared with the scripts (a script holding one keeps it). The
// animation state and its track entries are reached through their component: once the component is
// destroyed they read as empty and change nothing.
#pragma once

#include "luabind/state.h"

namespace lua {

void RegisterAssetBindings(luabind::State& state);

}  // namespace lua
