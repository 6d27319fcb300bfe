// The game-state skeleton for the scripts: a logic system that exposes the game-state steps as named
// methods and forwards them to a replaceable logic object, a resource system that prepares the combat
// groups and factories, and configuration records. Native code creates none of them; the scripts do.
//
//   ILogic, BaseLogic, GameLogic   the game-state steps; BaseLogic logs each step's name ("[GameState]")
//   LogicSystem      "OnInit", "OnPreload", "OnStart", "OnPause", "OnResult" as methods, forwarded to Base
//   ResourceSystem   the robot, panel and camera groups and the player, robot and scene factories
//   SceneFactory     keeps the context, the system and the terrain group
//   ResourceComponent   keeps the entity given to Initialize
//   ConfigSystem     a system without behaviour of its own
//   CfgGlobal, CfgLevel, CfgMgr   records the scripts fill and read
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/camp.h"
#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"
#include "ecs/value.h"

namespace Scripts {

using LogicArgs = GameMain::ECS::ValueList;

class ILogic {
public:
    virtual ~ILogic() = default;
    virtual GameMain::ECS::Value OnInit(const LogicArgs& argument) = 0;
    virtual GameMain::ECS::Value OnPreload(const LogicArgs& argument) = 0;
    virtual GameMain::ECS::Value OnStart(const LogicArgs& argument) = 0;
    virtual GameMain::ECS::Value OnPause(const LogicArgs& argument) = 0;
    virtual GameMain::ECS::Value OnResult(const LogicArgs& argument) = 0;
    virtual GameMain::ECS::Value OnReset(const LogicArgs& argument) = 0;
    virtual void OnUpdate() = 0;
};

class BaseLogic : public ILogic {
public:
    GameMain::ECS::Value OnInit(const LogicArgs& argument) override;
    GameMain::ECS::Value OnPreload(const LogicArgs& argument) override;
    GameMain::ECS::Value OnStart(const LogicArgs& argument) override;
    GameMain::ECS::Value OnPause(const LogicArgs& argument) override;
    GameMain::ECS::Value OnResult(const LogicArgs& argument) override;
    GameMain::ECS::Value OnReset(const LogicArgs& argument) override;
    GameMain::ECS::Value OnResume(const LogicArgs& arguments);
    void OnUpdate() override {}
};

class GameLogic : public BaseLogic {};

class LogicSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.LogicSystem"; }
    GameMain::ECS::GroupPtr playerGroup_;
    std::shared_ptr<ILogic> Base = std::make_shared<GameLogic>();
    bool IsGameRunning = false;

    void Initialize() override;
    void OnInit(const LogicArgs& argument);
    void OnPreload(const LogicArgs& argument);
    void OnStart(const LogicArgs& argument);
    void OnPause(const LogicArgs& argument);
    void OnResult(const LogicArgs& argument);
    void OnReset(const LogicArgs& argument);
    void OnUpdate();
};

class ResourceSystem;

class SceneFactory {
public:
    SceneFactory(std::shared_ptr<ResourceSystem> system, GameMain::ECS::ContextPtr context);
    // Weak, as the system: the context's root feature owns the resource system and its factories.
    std::weak_ptr<GameMain::ECS::IContext> context_;
    std::weak_ptr<ResourceSystem> system_;
    GameMain::ECS::GroupPtr terrianGroup_;
};

class ResourceSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.ResourceSystem"; }
    GameMain::ECS::GroupPtr robotGroup_, panelGroup_, cameraGroup_;
    GameMain::ECS::Value entities_, i_, c_;
    std::shared_ptr<PlayerFactory> playerFactory_;
    std::shared_ptr<RobotFactory> robotFactory_;
    std::shared_ptr<SceneFactory> sceneFactory_;

    void Initialize() override;
    void Execute() override { EcsSystem::Execute(); }
};

class ResourceComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.ResourceComponent")
public:
    ResourceComponent() { SetCallbacks(0); }
    void Initialize(const GameMain::ECS::EntityPtr& entity) override;
    GameMain::ECS::EntityPtr Entity;
};

class ConfigSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.ConfigSystem"; }
};

struct CfgGlobal {
    std::string key;
    GameMain::ECS::Value value;
};

struct CfgLevel {
    int32_t id = 0;
    std::string name;
    int32_t token = 0;
    std::string tokenname;
    int32_t tokenlevel = 0, tokenpicture = 0, model = 0, modelid = 0, boomprobability = 0, relic = 0;
    std::string relicprobability;
    std::vector<int32_t> relicdelete;
};

struct CfgMgr {
    std::vector<CfgGlobal> Global;
    std::vector<CfgLevel> Level;
};

}  // namespace Scripts

namespace shell {

void RegisterLogicTypes();

}  // namespace shell
