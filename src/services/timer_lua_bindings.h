// TimerMgr as the scripts see it: "TimerMgr" with Create / Destroy, AddTimer with a script function and
// up to four arguments, DelTimer, Tick, isAlive, and the statistics.
//
//   mgr:AddTimer(start, f [, a1 .. a4])            once, `start` ms after the last Tick
//   mgr:AddTimer(start, interval, f [, a1 .. a4])  then every `interval` ms (interval <= 0: once)
// The arguments travel as the framework's values, so an Int64 or Single box keeps its kind. A script
// function that raises ends the current Tick, as a native callback that throws does; the error is logged
// with its Lua traceback. The Lua host calls the registrar once on its state.
#pragma once

namespace luabind {
class State;
}

namespace Scripts {

void RegisterTimerBindings(luabind::State& state);

}  // namespace Scripts
