// GameContext: the game's one entity context, named "Game", with 100 component slots, plain entities
// counted by AutoRefCounter, and the root feature "Systems" that the frame loop executes.
#pragma once

#include <memory>

#include "ecs/context.h"
#include "ecs/feature.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace Scripts {

class GameContext final : public GameMain::ECS::Context {
public:
    static constexpr const char* kTypeName = "GameContext";
    static constexpr int32_t kTotalComponents = 100;

    // Made on first use, with the root feature initialised.
    static const std::shared_ptr<GameContext>& Inst();
    // Drops the context (tests, and the end of the process).
    static void ResetInstance();

    // Use Inst().
    GameContext();

    // The start-up object becomes Root; logs "Game Context Initialize()  完成初始化".
    void Initialize(engine::GameObject* go);
    // The root feature's execute pass.
    void OnUpdate();

    engine::GameObject* Root() const { return root_.get(); }
    const std::shared_ptr<GameMain::ECS::Feature>& System() const { return system_; }

private:
    static std::shared_ptr<GameContext> instance_;
    engine::Ref<engine::GameObject> root_;
    std::shared_ptr<GameMain::ECS::Feature> system_;
};

}  // namespace Scripts
