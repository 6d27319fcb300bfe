/*
 * Builds a playable combat scene in code, so that a benchmark only has to declare an arena and
 * step its world. The constructor registers the types, publishes a shared context through
 * CombatHost, then instantiates the arena template and wires up the robots of two camps one by
 * one. It ends with one world step, so callers receive a scene that has already run a frame. The
 * destructor withdraws the published context, which is process-wide state, so arenas must live one
 * after another.
 */
#include "combat_arena.h"

#include <string>

#include "combat/blackboard.h"
#include "combat/combat_host.h"
#include "combat/combat_types.h"
#include "combat/combat_vocab.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/robot_animator.h"
#include "ecs/entity.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace combatbench {

using namespace Scripts;
using GameMain::ECS::Value;

namespace {

std::shared_ptr<const engine::SceneFile> Template(const char* name) {
    return engine::SceneFile::Load(std::string(QB_SOURCE_DIR) + "/game/combat/" + name + ".json");
}

}  // namespace

Arena::Arena(int botsPerCamp) {
    // A function-local static runs its initializer once per process, however many arenas the
    // benchmarks build.
    static bool registered = [] {
        engine::RegisterEngineTypes();
        combat::RegisterCombatTypes();
        return true;
    }();
    (void)registered;
    context = std::make_shared<GameMain::ECS::Context>(100);
    // The lambda holds its own reference to the context, so the context outlives the arena's
    // member until the destructor clears the hook.
    combat::CombatHost::context = [c = context] { return c; };
    arena = engine::Instantiate(*Template("Arena"));
    engine::Transform* respawn[2] = {arena->transform()->Find("Respawn_1"),
                                     arena->transform()->Find("Respawn_2")};
    engine::Transform* cruise[4];
    for (int i = 0; i < 4; ++i) cruise[i] = arena->transform()->Find("Cruise_" + std::to_string(i + 1));
    auto blue = Template("BlueRobot"), red = Template("RedRobot");
    for (int camp = 1; camp <= 2; ++camp)
        for (int i = 0; i < botsPerCamp; ++i) {
            engine::GameObject* go = engine::Instantiate(camp == 1 ? *blue : *red);
            int row = i % 4, col = i / 4;
            // Rows of four spread along z, and further columns extend along x in opposite
            // directions per camp. For i = 5, row 1 and column 1 give z -1.5 and x +2 for camp 1,
            // -2 for camp 2.
            engine::Vector3 at = respawn[camp - 1]->position() +
                                 engine::Vector3(col * 2.0f * (camp == 1 ? 1 : -1), 0, (row - 1.5f) * 3.0f);
            go->transform()->set_position(at);
            auto entity = context->CreateEntity(go);
            engine::GameObject* gun = go->transform()->Find("RobotGun")->gameObject();
            go->GetComponent<RobotAnimatorComponent>()->AddEquipment(
                "Rifle", gun, gun->transform()->Find("Muzzle")->gameObject(), nullptr, nullptr);
            auto* health = go->GetComponent<HealthComponent>();
            health->BornPos = at;
            entity->Load();
            // The index wraps at four, so robots in the same row share a cruise area.
            go->GetComponent<BlackBoard>()->AddData(AICond::Data.CruiseAreaTransform,
                                                    combat::MakeObjectValue(cruise[i % 4]));
            health->AttachMethod(EEVT::OnAfterDead,
                                 GameMain::ECS::MakeHandler([health](const GameMain::ECS::ValueList&) {
                                     health->Call(EEVT::OnReBorn, {});
                                     return Value();
                                 }));
            health->Property().IsRunning = true;
            bots.push_back(go);
        }
    if (context->IsHasProperty(GCP::Diffcult)) context->SP(GCP::Diffcult, Value(true));
    world.Step();
}

Arena::~Arena() {
    combat::CombatHost::context = nullptr;
}

}  // namespace combatbench
