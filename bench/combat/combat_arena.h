// The sample game's arena with robots of both camps, set up natively as the match script does it, for
// the combat benchmarks: templates from game/combat, bots that respawn on "OnAfterDead", every bot
// thinking twice a second.
#pragma once

#include <memory>
#include <vector>

#include "ecs/context.h"
#include "engine/world.h"

namespace engine {
class GameObject;
}

namespace combatbench {

struct Arena {
    // botsPerCamp 0: the arena alone.
    explicit Arena(int botsPerCamp);
    ~Arena();
    engine::World world;
    std::shared_ptr<GameMain::ECS::Context> context;
    engine::GameObject* arena = nullptr;
    std::vector<engine::GameObject*> bots;
};

}  // namespace combatbench
