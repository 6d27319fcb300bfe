// Group observers and collision pairs.
//
//   GroupObserver     collects the entities that joined (OnEntityAdded) or left (OnEntityRemoved) given
//                     groups, retaining each collected entity until ClearCollecetedEntities
//   ICollisionHandler CollisionExists(a, b) and HandleCollision(a, b)
//   CollisionPair     tests every member of one group against every member of another
//
// Collected entities are keyed by Id; entities with an empty Id are told apart by identity instead, so
// none of them is lost. Main thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "ecs/group.h"
#include "ecs/node.h"
#include "ecs/string_map.h"

namespace GameMain::ECS {

class GroupObserver final : public Node {
public:
    // Pairs groups[i] with events[i] and activates; lists of different lengths are an error line and
    // the pairs that can be made are used.
    GroupObserver(std::vector<GroupPtr> groups, std::vector<GroupEventType> events);
    ~GroupObserver() override;
    GroupObserver(const GroupObserver&) = delete;
    GroupObserver& operator=(const GroupObserver&) = delete;

    void Activate();
    // Detaches from every group and lets go of the collected entities.
    void Deactivate();
    // Releases every collected entity and starts empty.
    void ClearCollecetedEntities();
    std::vector<EntityPtr> CollectedEntities() const;
    int32_t CollectedCount() const { return static_cast<int32_t>(byId_.size() + unnamed_.size()); }

private:
    void Collect(IEntity& e);
    void Drop(IEntity& e);

    std::vector<GroupPtr> groups_;
    std::vector<GroupEventType> events_;
    StringMap<EntityPtr> byId_;
    std::unordered_map<const IEntity*, EntityPtr> unnamed_;
    GroupChangedHandler added_, removed_;
    GroupUpdatedHandler updated_;
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual bool CollisionExists(const EntityPtr& e1, const EntityPtr& e2) = 0;
    virtual void HandleCollision(const EntityPtr& a, const EntityPtr& b) = 0;
};

class CollisionPair {
public:
    CollisionPair(GroupPtr groupA, GroupPtr groupB, std::shared_ptr<ICollisionHandler> handler)
        : GroupEntitiesA(std::move(groupA)), GroupEntitiesB(std::move(groupB)), Handler(std::move(handler)) {}

    // For each a of A and each b of B, in order: HandleCollision(a, b) when CollisionExists(a, b).
    void CheckCollisions();

    GroupPtr GroupEntitiesA;
    GroupPtr GroupEntitiesB;
    std::shared_ptr<ICollisionHandler> Handler;
};

}  // namespace GameMain::ECS
