#include "combat/camp.h"

#include <map>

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
    // A context keys its groups by the matcher object and keeps every group it made, so a fresh matcher
    // per call added a group at every robot's load: one matcher per type name, for the process. A group
    // learns of components only as they are added, and an entity made over an object that already has
    // its components adds none; so the group takes in the context's entities again, as a new group would.
    static std::map<std::string, MatcherPtr, std::less<>> matchers;
    auto found = matchers.find(std::string_view(typeName));
    if (found == matchers.end()) found = matchers.emplace(typeName, Matcher::AllOf({std::string(typeName)})).first;
    GroupPtr group = context->GetGroup(found->second);
    for (const EntityPtr& e : *context->GetEntities()) group->HandleEntitySilently(e);
    return group;
}

void CampSystem::Initialize() {
    EcsSystem::Initialize();
    _CampGroup = GroupOf(GetContext(), CampComponent::kTypeName);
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
