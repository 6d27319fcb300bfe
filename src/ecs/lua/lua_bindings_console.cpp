/*
 * Puts the debug console component into a script state as the class MyConsole, reached through its
 * Instance property.
 */
#include "ecs/lua/lua_bindings.h"

#include "ecs/console/my_console.h"
#include "luabind/luabind.h"

namespace GameMain::ECS {
namespace {

// Narrows the count to int for the binding and reads it anew at each call.
int LogCountOf(const MyConsole& console) {
    return static_cast<int>(console.LogCount());
}

}  // namespace

// Instance is a property and is read without a call, while LogCount is a method.
void RegisterConsoleBindings(luabind::State& state) {
    luabind::Class<MyConsole>(state.L(), "MyConsole")
        .Base<engine::Component>()
        .StaticProperty<&MyConsole::Instance>("Instance")
        .Field<&MyConsole::IsOutput>("IsOutput")
        .Field<&MyConsole::Visible>("Visible")
        .Field<&MyConsole::IsOpenStackTrace>("IsOpenStackTrace")
        .Field<&MyConsole::IsCollapse>("IsCollapse")
        .Field<&MyConsole::restrictLogCount>("restrictLogCount")
        .Field<&MyConsole::maxLogs>("maxLogs")
        .Field<&MyConsole::windowTitle>("windowTitle")
        .Method<&LogCountOf>("LogCount")
        .Method<&MyConsole::GetHtmlForLog>("GetHtmlForLog");
}

}  // namespace GameMain::ECS
