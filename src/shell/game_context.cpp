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

std::shared_ptr<GameContext> GameContext::_Instance;

const std::shared_ptr<GameContext>& GameContext::Inst() {
    if (!_Instance) {
        _Instance = std::make_shared<GameContext>();
        // The feature works on the context, which has to exist as a shared object first.
        _Instance->_System->InitContext(_Instance);
        _Instance->_System->Initialize();
    }
    return _Instance;
}

void GameContext::ResetInstance() {
    _Instance.reset();
}

GameContext::GameContext()
    : Context(
          kTotalComponents, GameInfo(),
          [](GameMain::ECS::IEntity& entity) {
              return std::make_shared<GameMain::ECS::AutoRefCounter>(&entity);
          },
          [] { return std::make_shared<GameMain::ECS::Entity>(); }, kTypeName),
      _System(std::make_shared<GameMain::ECS::Feature>("Systems")) {}

void GameContext::Initialize(engine::GameObject* go) {
    ScriptLog::Inst().Log("Game Context Initialize()  完成初始化");
    _Root = go;
}

void GameContext::OnUpdate() {
    engine::TraceSpan span("Systems");
    _System->Execute();
}

}  // namespace Scripts
