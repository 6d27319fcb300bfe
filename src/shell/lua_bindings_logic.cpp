/*
 * Registers the logic and resource systems, the scene factory and the configuration records as Lua
 * classes. The Make functions give scripts shared objects, while the adapters let Lua leave out
 * the argument list and turn weak back-references into objects it can use. RegisterLogicBindings
 * ties these together and registers BaseLogic before GameLogic, which names it as its base.
 */
#include "ecs/lua/lua_value.h"
#include "luabind/luabind.h"
#include "shell/logic_systems.h"
#include "shell/lua_bindings.h"

namespace Scripts {
namespace {

using GameMain::ECS::EcsSystem;
using GameMain::ECS::Value;
using GameMain::ECS::ValueList;

std::shared_ptr<LogicSystem> MakeLogicSystem() {
    return std::make_shared<LogicSystem>();
}
// The system must be owned by a shared_ptr from the start, because ResourceSystem::Initialize
// calls shared_from_this to hand itself to its factories.
std::shared_ptr<ResourceSystem> MakeResourceSystem() {
    return std::make_shared<ResourceSystem>();
}
std::shared_ptr<ConfigSystem> MakeConfigSystem() {
    return std::make_shared<ConfigSystem>();
}
std::shared_ptr<GameLogic> MakeGameLogic() {
    return std::make_shared<GameLogic>();
}
std::shared_ptr<CfgMgr> MakeCfgMgr() {
    return std::make_shared<CfgMgr>();
}

using Args = std::optional<std::vector<Value>>;
// A script may call a step without a list; the missing value becomes an empty list, so the steps
// receive a real ValueList either way.
ValueList ArgsOf(const Args& a) {
    return a ? *a : ValueList();
}
// Generates two adapters for each step, one for the system and one for the logic object.
// FORWARD(OnInit) defines OnInitOf, which calls LogicSystem::OnInit and returns nothing, and
// BaseOnInit, which calls BaseLogic::OnInit and returns its Value. The registration below refers
// to these generated names.
#define FORWARD(Op)                        \
    void Op##Of(LogicSystem& s, Args a) {  \
        s.Op(ArgsOf(a));                   \
    }                                      \
    Value Base##Op(BaseLogic& l, Args a) { \
        return l.Op(ArgsOf(a));            \
    }
FORWARD(OnInit)
FORWARD(OnPreload)
FORWARD(OnStart)
FORWARD(OnPause)
FORWARD(OnResult)
FORWARD(OnReset)
#undef FORWARD
Value BaseOnResume(BaseLogic& l, Args a) {
    // Written out by hand because LogicSystem has no OnResume, so the macro's system half would
    // not compile.
    return l.OnResume(ArgsOf(a));
}
std::shared_ptr<BaseLogic> BaseOf(const LogicSystem& s) {
    // The system holds its logic as an ILogic, while this property deals in BaseLogic; a logic
    // object of another kind reads as null.
    return std::dynamic_pointer_cast<BaseLogic>(s.Base);
}
void SetBaseOf(LogicSystem& s, std::shared_ptr<BaseLogic> b) {
    // A null assignment is ignored and the present logic stays, so this property cannot leave the
    // system without one.
    if (b) s.Base = std::move(b);
}
std::shared_ptr<PlayerFactory> PlayerFactoryOf(const ResourceSystem& s) {
    return s.playerFactory_;
}
std::shared_ptr<RobotFactory> RobotFactoryOf(const ResourceSystem& s) {
    return s.robotFactory_;
}
std::shared_ptr<SceneFactory> SceneFactoryOf(const ResourceSystem& s) {
    return s.sceneFactory_;
}
std::shared_ptr<EcsSystem> SceneSystemOf(const SceneFactory& f) {
    // The factory's link is weak: lock gives the caller a share in the system, or null once the
    // system is gone. The context below works the same way.
    return f.system_.lock();
}
GameMain::ECS::ContextPtr SceneContextOf(const SceneFactory& f) {
    return f.context_.lock();
}

}  // namespace

}  // namespace Scripts

namespace shell {

void RegisterLogicBindings(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
    // No constructor is registered for BaseLogic; scripts create a Scripts.GameLogic, which
    // inherits these methods.
    luabind::Class<BaseLogic>(L, "Scripts.BaseLogic")
        .Method<&BaseOnInit>("OnInit")
        .Method<&BaseOnPreload>("OnPreload")
        .Method<&BaseOnStart>("OnStart")
        .Method<&BaseOnPause>("OnPause")
        .Method<&BaseOnResult>("OnResult")
        .Method<&BaseOnReset>("OnReset")
        .Method<&BaseOnResume>("OnResume")
        .Method<&BaseLogic::OnUpdate>("OnUpdate");
    luabind::Class<GameLogic>(L, "Scripts.GameLogic").Base<BaseLogic>().Constructor<&MakeGameLogic>();
    luabind::Class<LogicSystem>(L, "Scripts.LogicSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeLogicSystem>()
        .Field<&LogicSystem::playerGroup_>("_PlayerGroup")
        .Property<&BaseOf, &SetBaseOf>("Base")
        .Field<&LogicSystem::IsGameRunning>("IsGameRunning")
        .Method<&OnInitOf>("OnInit")
        .Method<&OnPreloadOf>("OnPreload")
        .Method<&OnStartOf>("OnStart")
        .Method<&OnPauseOf>("OnPause")
        .Method<&OnResultOf>("OnResult")
        .Method<&OnResetOf>("OnReset")
        .Method<&LogicSystem::OnUpdate>("OnUpdate");
    // Scripts get this object from the _SceneFactory property of a ResourceSystem, which is null
    // until that system's Initialize has run.
    luabind::Class<SceneFactory>(L, "Scripts.SceneFactory")
        .Property<&SceneContextOf>("_Context")
        .Property<&SceneSystemOf>("_System")
        .Field<&SceneFactory::terrianGroup_>("_TerrianGroup");
    luabind::Class<ResourceSystem>(L, "Scripts.ResourceSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeResourceSystem>()
        .Field<&ResourceSystem::robotGroup_>("_RobotGroup")
        .Field<&ResourceSystem::panelGroup_>("_PanelGroup")
        .Field<&ResourceSystem::cameraGroup_>("_CameraGroup")
        .Field<&ResourceSystem::entities_>("_Entities")
        .Field<&ResourceSystem::i_>("_I")
        .Field<&ResourceSystem::c_>("_C")
        .Property<&PlayerFactoryOf>("_PlayerFactory")
        .Property<&RobotFactoryOf>("_RobotFactory")
        .Property<&SceneFactoryOf>("_SceneFactory");
    luabind::Class<ResourceComponent>(L, "Scripts.ResourceComponent")
        .Base<GameMain::ECS::EntityComponent>()
        .Field<&ResourceComponent::Entity>("Entity");
    luabind::Class<ConfigSystem>(L, "Scripts.ConfigSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeConfigSystem>();
    luabind::Class<CfgGlobal>(L, "Scripts.CfgGlobal")
        .Field<&CfgGlobal::key>("key")
        .Field<&CfgGlobal::value>("value");
    luabind::Class<CfgLevel>(L, "Scripts.CfgLevel")
        .Field<&CfgLevel::id>("id")
        .Field<&CfgLevel::name>("name")
        .Field<&CfgLevel::token>("token")
        .Field<&CfgLevel::tokenname>("tokenname")
        .Field<&CfgLevel::tokenlevel>("tokenlevel")
        .Field<&CfgLevel::tokenpicture>("tokenpicture")
        .Field<&CfgLevel::model>("model")
        .Field<&CfgLevel::modelid>("modelid")
        .Field<&CfgLevel::boomprobability>("boomprobability")
        .Field<&CfgLevel::relic>("relic")
        .Field<&CfgLevel::relicprobability>("relicprobability")
        .Field<&CfgLevel::relicdelete>("relicdelete");
    luabind::Class<CfgMgr>(L, "Scripts.CfgMgr")
        .Constructor<&MakeCfgMgr>()
        .Field<&CfgMgr::Global>("Global")
        .Field<&CfgMgr::Level>("Level");
}

}  // namespace shell
