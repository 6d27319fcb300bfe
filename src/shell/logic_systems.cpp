/*
 * Carries the game-state steps from a caller to a replaceable logic object and prepares the groups
 * and factories for combat. A step reaches LogicSystem by name or by direct call and goes on to
 * Base, whose stock steps do nothing but log their name. ResourceSystem looks up its groups in its
 * own context first, then builds three factories that are handed the system itself.
 */
#include "shell/logic_systems.h"

#include "combat/body_components.h"
#include "ecs/method.h"
#include "ecs/module_logs.h"
#include "engine/type_registry.h"
#include "shell/panels.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

Value Logged(const char* step) {
    ScriptLog::Inst().StateLog(step);
    return Value();
}

}  // namespace

Value BaseLogic::OnInit(const LogicArgs&) {
    return Logged("OnInit");
}
Value BaseLogic::OnPreload(const LogicArgs&) {
    return Logged("OnPreload");
}
Value BaseLogic::OnStart(const LogicArgs&) {
    return Logged("OnStart");
}
Value BaseLogic::OnPause(const LogicArgs&) {
    return Logged("OnPause");
}
Value BaseLogic::OnResult(const LogicArgs&) {
    return Logged("OnResult");
}
Value BaseLogic::OnReset(const LogicArgs&) {
    return Logged("OnReset");
}
Value BaseLogic::OnResume(const LogicArgs&) {
    return Logged("OnResume");
}

void LogicSystem::Initialize() {
    EcsSystem::Initialize();
    auto attach = [this](const char* name, void (LogicSystem::*op)(const LogicArgs&)) {
        // The handler keeps a plain this pointer, so it must not run after the system is gone. The
        // steps return void, so a caller by name gets an empty Value; calling "OnPause", for
        // example, runs LogicSystem::OnPause and then Base->OnPause with an empty list.
        AttachMethod(name, MakeHandler([this, op](const ValueList& args) {
                         (this->*op)(args);
                         return Value();
                     }));
    };
    attach("OnInit", &LogicSystem::OnInit);
    attach("OnPreload", &LogicSystem::OnPreload);
    attach("OnStart", &LogicSystem::OnStart);
    attach("OnPause", &LogicSystem::OnPause);
    attach("OnResult", &LogicSystem::OnResult);
}

// The arguments received are not passed on: each step gets an empty list.
void LogicSystem::OnInit(const LogicArgs&) {
    // Without a logic object the step does nothing. The Value that Base returns is dropped, as in
    // the other steps that take arguments.
    if (Base) Base->OnInit({});
}
void LogicSystem::OnPreload(const LogicArgs&) {
    if (Base) Base->OnPreload({});
}
void LogicSystem::OnStart(const LogicArgs&) {
    if (Base) Base->OnStart({});
}
void LogicSystem::OnPause(const LogicArgs&) {
    if (Base) Base->OnPause({});
}
void LogicSystem::OnResult(const LogicArgs&) {
    if (Base) Base->OnResult({});
}
void LogicSystem::OnReset(const LogicArgs&) {
    if (Base) Base->OnReset({});
}
void LogicSystem::OnUpdate() {
    if (Base) Base->OnUpdate();
}

SceneFactory::SceneFactory(std::shared_ptr<ResourceSystem> system, ContextPtr context)
    : context_(context), system_(system) {
    terrianGroup_ = GroupOf(context, TerrainComponent::kTypeName);
    AddQuietHandler(terrianGroup_);
}

void ResourceSystem::Initialize() {
    EcsSystem::Initialize();
    ContextPtr ctx = GetContext();
    robotGroup_ = GroupOf(ctx, ResourceComponent::kTypeName);
    panelGroup_ = GroupOf(ctx, PanelComponent::kTypeName);
    cameraGroup_ = GroupOf(ctx, CameraComponent::kTypeName);
    AddQuietHandler(panelGroup_);
    AddQuietHandler(cameraGroup_);
    // shared_from_this needs a shared_ptr that already owns the system, so one built on the stack
    // or held by a plain pointer cannot be initialised.
    auto self = std::static_pointer_cast<ResourceSystem>(shared_from_this());
    playerFactory_ = std::make_shared<PlayerFactory>(self, ctx);
    robotFactory_ = std::make_shared<RobotFactory>(self, ctx);
    sceneFactory_ = std::make_shared<SceneFactory>(self, ctx);
}

void ResourceComponent::Initialize(const EntityPtr& entity) {
    EntityComponent::Initialize(entity);
    Entity = entity;
}

}  // namespace Scripts

namespace shell {

void RegisterLogicTypes() {
    using namespace Scripts;
    engine::RegisterComponent<ResourceComponent>();
}

}  // namespace shell
