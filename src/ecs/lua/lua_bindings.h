// The entity framework as the scripts see it (namespace tables GameMain.ECS and Scripts): variables,
// methods and their containers, entity components, contexts and entities, groups, matchers and
// observers, systems and features, state machines and procedures, the storage adapter, the loggers, the
// node base, the conversion helpers and the constant classes. Script functions pass as listeners,
// handlers and subscribers and keep their identity (see lua_callback.h); scripts define systems and
// states with tables of functions (LuaSystem, LuaFSMState).
#pragma once

namespace luabind {
class State;
}

namespace GameMain::ECS {

// Registers every class; the value boxes first when the state does not have them yet. Call it before
// the registrars of the subsystems above (their classes name these as bases).
void RegisterEcsBindings(luabind::State& state);

// The debug console as the scripts see it (lua_bindings_console.cpp): "MyConsole" with its switches,
// the record count and the HTML report.
void RegisterConsoleBindings(luabind::State& state);

}  // namespace GameMain::ECS
