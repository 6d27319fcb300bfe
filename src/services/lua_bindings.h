// The services' classes as the Lua scripts see them: SoundMgr, SoundBehaviour, EffectBehaviour,
// TweenHelper, TouchScreen, GameObjPool, PooledSceneObject, HttpRequest, JoyStick. The program runs the
// registrar after the platform bindings (lua/platform_bindings.h), which give the engine's Component the
// components here derive from and the tween handles TweenHelper hands out ("tween.Tween",
// "tween.Tweener", "tween.Sequence"). AudioClip has no binding yet: such values reach the scripts as nil.
#pragma once

namespace luabind {
class State;
}

namespace Scripts {

void RegisterServicesBindings(luabind::State& state);

}  // namespace Scripts
