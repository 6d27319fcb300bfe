// The services' classes as the Lua scripts see them: SoundMgr, SoundBehaviour, EffectBehaviour,
// TweenHelper, TouchScreen, GameObjPool, PooledSceneObject, HttpRequest, JoyStick, and the tween handles
// TweenHelper hands out ("tween.Tween", "tween.Tweener", "tween.Sequence"). The Lua host calls the
// registrar once on its state, whose bridge has already bound the engine's scene classes (the components
// here derive from its Component). AudioClip and Texture2D have no binding yet: such values reach the
// scripts as nil.
#pragma once

namespace luabind {
class State;
}

namespace Scripts {

void RegisterServicesBindings(luabind::State& state);

}  // namespace Scripts
