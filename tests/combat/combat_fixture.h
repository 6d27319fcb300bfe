// What the combat tests stand on: a headless world, a game context the combat components reach
// through the host providers, the registered types, and helpers that build actors piece by piece.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "combat/combat_host.h"
#include "combat/combat_types.h"
#include "ecs/context.h"
#include "ecs/entity.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

namespace combattest {

class CombatTest : public ::testing::Test {
protected:
    CombatTest() {
        static bool registered = [] {
            engine::RegisterEngineTypes();
            combat::RegisterCombatTypes();
            return true;
        }();
        (void)registered;
        context = std::make_shared<GameMain::ECS::Context>(100);
        combat::CombatHost::context = [c = context] { return c; };
    }
    ~CombatTest() override { combat::CombatHost::context = nullptr; }

    // An object with the components, as an entity of the context, loaded and running.
    template <class... C>
    engine::GameObject* Actor(const char* name, engine::Vector3 at = {}) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->set_position(at);
        (go->AddComponent<C>(), ...);
        return go;
    }
    GameMain::ECS::EntityPtr Load(engine::GameObject* go) {
        GameMain::ECS::EntityPtr e = context->CreateEntity(go);
        e->Load();
        return e;
    }
    int32_t Counter(const char* name) {
        const auto& v = context->GP(name);
        return v ? v->Int() : 0;
    }

    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::shared_ptr<GameMain::ECS::Context> context;
};

}  // namespace combattest
