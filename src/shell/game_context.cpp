/*
 * Creates the game's single entity context on first request and passes execution on to its root
 * feature. Inst stores the new context, links the feature to it and initialises the feature, in
 * that order; Initialize and OnUpdate work on the result, and ResetInstance lets the next Inst
 * call build a fresh one.
 */
#include "shell/game_context.h"

#include "ecs/entity.h"
#include "ecs/module_logs.h"
#include "engine/game_object.h"
#include "engine/trace.h"

namespace Scripts {
namespace {

std::shared_ptr<GameMain::ECS::ContextInfo> GameInfo() {
    auto info = GameMain::ECS::ContextInfo::CreateDefaultOne(GameContext::kTotalComponents);
    info->Name = "Game";
    return info;
}

}  // namespace

std::shared_ptr<GameContext> GameContext::instance_;

const std::shared_ptr<GameContext>& GameContext::Inst() {
    if (!instance_) {
        instance_ = std::make_shared<GameContext>();
        // The feature works on the context, which has to exist as a shared object first.
        instance_->system_->InitContext(instance_);
        // instance_ is already set here, so a system that calls Inst() while initialising gets
        // this context and does not start a second one.
        instance_->system_->Initialize();
    }
    return instance_;
}

void GameContext::ResetInstance() {
    instance_.reset();
}

GameContext::GameContext()
    : Context(
          kTotalComponents, GameInfo(),
          [](GameMain::ECS::IEntity& entity) {
              return std::make_shared<GameMain::ECS::AutoRefCounter>(&entity);
          },
          [] { return std::make_shared<GameMain::ECS::Entity>(); }, kTypeName),
      system_(std::make_shared<GameMain::ECS::Feature>("Systems")) {}

void GameContext::Initialize(engine::GameObject* go) {
    ScriptLog::Inst().Log("Game Context Initialize()  完成初始化");
    root_ = go;
}

void GameContext::OnUpdate() {
    engine::TraceSpan span("Systems");
    system_->Execute();
}

}  // namespace Scripts
