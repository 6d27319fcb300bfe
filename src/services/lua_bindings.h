// The services' classes as the Lua scripts see them: SoundMgr, SoundBehaviour, EffectBehaviour,
// TweenHelper, TouchScreen, GameObjPool, PooledSceneObject, HttpRequest, JoyStick, and the tween handles
// TweenHelper hands out ("tween.Tween", "tween.Tweener", "tween.Sequence"). The Lua host calls the
// registrar once on its state. Engine classes (GameObject, Transform, AudioClip, Texture2D ...) are
// bound with the engine's own bindings; until they are, values of those types reach scripts as nil.
#pragma once

namespace luabind {
class State;
}

namespace Scripts {

void RegisterServicesBindings(luabind::State& state);

}  // namespace Scripts
