#include "combat/camp.h"

#include "combat/combat_host.h"
#include "ecs/matcher.h"
#include "engine/game_object.h"
#include "engine/navigation.h"

namespace Scripts {

using namespace GameMain::ECS;

int32_t CampOf(engine::GameObject* go, int32_t fallback) {
    auto* camp = go ? go->GetComponent<CampComponent>() : nullptr;
    return camp ? camp->CampType : fallback;
}

GroupPtr GroupOf(const ContextPtr& context, const char* typeName) {
    if (!context) return nullptr;
    return context->GetGroup(Matcher::AllOf({std::string(typeName)}));
}

void CampSystem::Initialize() {
    EcsSystem::Initialize();
    campGroup_ = GroupOf(GetContext(), CampComponent::kTypeName);
}

EntityPtr EntityCreator::CreateRedRobot() {
    auto ctx = combat::GameCtxShared();
    if (!ctx) {
        combat::CombatLog().Error("EntityCreator.CreateRedRobot: there is no game context");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Create(kRobotName);
    EntityPtr e = ctx->CreateEntity(go);
    e->AddComponent(engine::NavMeshAgent::kTypeName);
    e->AddComponent(PropertyComponent::kTypeName);
    e->AddComponent(EventComponent::kTypeName);
    e->AddComponent("Scripts.DestroyComponent");
    e->AddComponent("Scripts.ResourceComponent");
    return e;
}

}  // namespace Scripts
