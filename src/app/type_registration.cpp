/*
 * Gathers the type and Lua registration of the program's libraries into two functions that can be
 * called repeatedly, since a static flag in each lets only the first call do the work. The type
 * pass also fills the function slots of CombatHost, through which combat code reaches objects of
 * the shell. The binding pass hands registrar functions to the Lua host in a fixed order. A new
 * library needs its line in whichever pass applies, after the libraries it builds on.
 */
#include "app/type_registration.h"

#include "app/lua_bindings.h"
#include "combat/combat_host.h"
#include "combat/combat_types.h"
#include "combat/lua/lua_bindings.h"
#include "ecs/console/my_console.h"
#include "ecs/ecs_types.h"
#include "ecs/lua/lua_bindings.h"
#include "engine/audio_source.h"
#include "engine/type_registry.h"
#include "games/games_types.h"
#include "games/lua_bindings.h"
#include "lua/lua_bindings.h"
#include "lua/lua_components.h"
#include "lua/lua_mgr.h"
#include "lua/platform_bindings.h"
#include "planner/lua_bindings.h"
#include "planner/planner_types.h"
#include "sdk/lua_bindings.h"
#include "sdk/sdk_types.h"
#include "services/lua_bindings.h"
#include "services/service_types.h"
#include "settings/lua_bindings.h"
#include "shell/entry.h"
#include "shell/game_context.h"
#include "shell/logic_systems.h"
#include "shell/lua_bindings.h"
#include "shell/shell_types.h"
#include "skeletal/skeleton_animation.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from inside one of the registrars returns at once
    // instead of registering twice.
    done = true;
    engine::RegisterEngineTypes();
    engine::RegisterAudioTypes();
    skeletal::RegisterSkeletalTypes();
    GameMain::ECS::RegisterEcsTypes();
    GameMain::ECS::RegisterConsoleTypes();
    lua::RegisterLuaTypes();
    services::RegisterServiceTypes();
    Oruvel::RegisterPlannerTypes();
    sdk::RegisterSdkTypes();
    games::RegisterGamesTypes();
    shell::RegisterShellTypes();
    combat::RegisterCombatTypes();
    shell::RegisterLogicTypes();
    // The combat components reach the game context, the start-up component and the Lua host
    // through these, since the combat library sits below the shell.
    combat::CombatHost::context = [] {
        // The lambdas look the object up at each call, so these slots can be filled before the
        // context or the entry exists. The cast has no run-time check and relies on GameContext
        // deriving from Context.
        return std::static_pointer_cast<GameMain::ECS::Context>(Scripts::GameContext::Inst());
    };
    combat::CombatHost::entry = []() -> GameMain::ECS::ICommonVarMethod* { return Scripts::Entry::Inst; };
    // Inst() is dereferenced without a test, so the game context must exist by the time combat
    // code asks for the root.
    combat::CombatHost::root = [] { return Scripts::GameContext::Inst()->Root(); };
    // Hands out a plain pointer. Scripts::Entry keeps the ownership, so callers should ask again
    // rather than store it beyond the manager's life.
    combat::CombatHost::lua = []() -> lua::LuaMgr* { return Scripts::Entry::LuaMgr.get(); };
}

void RegisterAllBindings() {
    static bool done = false;
    if (done) return;
    done = true;
    // Base classes and field types first: a class names its base when it is bound.
    lua::LuaMgr::AddBindings(lua::RegisterPlatformBindings);
    // Keep new registrars below those whose classes they use as bases or field types; the app's
    // own come last.
    lua::LuaMgr::AddBindings(settings::RegisterSettingsBindings);
    lua::LuaMgr::AddBindings(GameMain::ECS::RegisterEcsBindings);
    lua::LuaMgr::AddBindings(lua::RegisterLuaHostBindings);
    lua::LuaMgr::AddBindings(GameMain::ECS::RegisterConsoleBindings);
    lua::LuaMgr::AddBindings(services::RegisterServicesBindings);
    lua::LuaMgr::AddBindings(services::RegisterTimerBindings);
    lua::LuaMgr::AddBindings(Oruvel::RegisterPlannerBindings);
    lua::LuaMgr::AddBindings(sdk::RegisterSdkBindings);
    lua::LuaMgr::AddBindings(games::RegisterGamesBindings);
    lua::LuaMgr::AddBindings(shell::RegisterShellBindings);
    lua::LuaMgr::AddBindings(combat::RegisterCombatBindings);
    lua::LuaMgr::AddBindings(shell::RegisterLogicBindings);
    lua::LuaMgr::AddBindings(RegisterAppBindings);
}

}  // namespace app
