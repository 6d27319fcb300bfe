// The services' classes as the Lua scripts see them: SoundMgr, SoundBehaviour, EffectBehaviour,
// TweenHelper, TouchScreen, GameObjPool, PooledSceneObject, HttpRequest, JoyStick. The program runs the
// registrar after the platform bindings (lua/platform_bindings.h), which give the engine's Component the
// components here derive from and the tween handles TweenHelper hands out ("tween.Tween",
// "tween.Tweener", "tween.Sequence"). AudioClip has no binding yet: such values reach the scripts as nil.
#pragma once

namespace luabind {
class State;
}

namespace services {

void RegisterServicesBindings(luabind::State& state);

// TimerMgr as the scripts see it (lua_bindings_timers.cpp): "TimerMgr" with Create / Destroy, AddTimer
// with a script function and up to four arguments, DelTimer, Tick, isAlive, and the statistics.
//
//   mgr:AddTimer(start, f [, a1 .. a4])            once, `start` ms after the last Tick
//   mgr:AddTimer(start, interval, f [, a1 .. a4])  then every `interval` ms (interval <= 0: once)
// The arguments travel as the framework's values, so an Int64 or Single box keeps its kind. A script
// function that raises ends the current Tick, as a native callback that throws does; the error is logged
// with its Lua traceback.
void RegisterTimerBindings(luabind::State& state);

}  // namespace services
