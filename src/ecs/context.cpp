/*
 * Creates and recycles entities and tells the groups about their component changes. An entity is
 * in entities_ while it lives, in retained_ when it is destroyed but still referenced, and in
 * reusable_ when it can be handed out again. The handlers that CreateEntity puts on an entity's
 * events drive these moves through HandleDestroy and HandleRelease. contextSlot_ is the entity's
 * index in entities_ or -1, and has to change together with that list.
 */
#include "ecs/context.h"

#include <algorithm>

#include "ecs/module_logs.h"
#include "engine/game_object.h"

namespace GameMain::ECS {

std::shared_ptr<ContextInfo> ContextInfo::CreateDefaultOne(int32_t count) {
    auto info = std::make_shared<ContextInfo>();
    info->Name = "Unnamed Context";
    for (int32_t i = 0; i < count; ++i) info->ComponentNames.push_back("Index " + std::to_string(i));
    return info;
}

Context::Context(int32_t totalComponents, std::shared_ptr<ContextInfo> cxtInfo,
                 CounterFactory safeCheckFactory, EntityFactory entityFactory, std::string className)
    : className_(std::move(className)),
      totalComponents_(totalComponents),
      info_(cxtInfo ? std::move(cxtInfo) : ContextInfo::CreateDefaultOne(totalComponents)),
      counterFactory_(std::move(safeCheckFactory)),
      entityFactory_(std::move(entityFactory)) {
    variables_ = std::make_shared<VariableContainer>(className_);
    methods_ = std::make_shared<MethodContainer>(className_);
    // Empty factories get defaults here, so CreateEntity can call both without a check.
    if (!counterFactory_)
        counterFactory_ = [](IEntity& e) -> AutoRefCounterPtr {
            return std::make_shared<AutoRefCounter>(&e);
        };
    if (!entityFactory_) entityFactory_ = [] { return std::make_shared<Entity>(); };
    MakeHandlers();
}

// Entities may outlive their context in other holders' hands; they must not call back into it. Every
// entity the context made is in one of its three lists.
Context::~Context() {
    auto detach = [this](const EntityPtr& e) {
        // entities_ has null holes where Unlist took entities out.
        if (!e) return;
        e->OnComponentAdded().Remove(componentChanged_);
        e->OnComponentRemoved().Remove(componentChanged_);
        e->OnEntityReleased().Remove(released_);
        e->OnEntityDestroy().Remove(destroyed_);
        if (!e->groupLinks_.empty() && !e->heldByGroups_) e->heldByGroups_ = e;  // groups may outlive us
        e->contextSlot_ = -1;
        e->reusable_ = false;
    };
    for (const EntityPtr& e : entities_) detach(e);
    for (const EntityPtr& e : reusable_) detach(e);
    for (const EntityPtr& e : retained_) detach(e);
}

// The destructor takes these handlers off every entity the context knows, so they may hold it plainly.
void Context::MakeHandlers() {
    // One callback serves both added and removed components. The handlers are kept as members
    // because taking them off needs the same objects that were put on.
    componentChanged_ = MakeCallback<void(IEntity&, const EntityChangedEvtArgs&)>(
        [this](IEntity& e, const EntityChangedEvtArgs& a) { OnComponentChanged(e, a); });
    released_ = MakeCallback<void(IEntity&, const EntityReleasedEvtArgs&)>(
        [this](IEntity& e, const EntityReleasedEvtArgs&) { HandleRelease(e); });
    destroyed_ = MakeCallback<void(IEntity&, const EntityReleasedEvtArgs&)>(
        [this](IEntity& e, const EntityReleasedEvtArgs&) { HandleDestroy(e); });
}

EntityPtr Context::CreateEntity(engine::GameObject* gameObject) {
    EntityPtr e;
    if (!reusable_.empty()) {
        e = std::move(reusable_.back());
        reusable_.pop_back();
        // Cleared so that PushReusable accepts the entity when it comes back.
        e->reusable_ = false;
        e->Reactivate();
    } else {
        e = entityFactory_();
    }
    if (!gameObject) gameObject = engine::GameObject::Create("Entity");
    e->SetSceneObject(gameObject);
    // The number goes up for recycled entities too, so a reused one does not keep its old index.
    int32_t index = creationIndex_++;
    e->Initialize(index, totalComponents_, counterFactory_(*e));

    // The size before the push is the index the entity is about to get.
    e->contextSlot_ = static_cast<int32_t>(entities_.size());
    entities_.push_back(e);
    e->Hold(this);
    entitiesCache_.reset();

    e->OnComponentAdded().AddOnce(componentChanged_);
    e->OnComponentRemoved().AddOnce(componentChanged_);
    e->OnEntityReleased().AddOnce(released_);
    e->OnEntityDestroy().AddOnce(destroyed_);
    // Raised last, so that listeners find the entity listed, held by the context and with its
    // handlers on.
    onEntityCreated_.Raise("OnEntityCreated", *this, CtxEntityChangedEvtArgs::Create(this, e.get()));
    return e;
}

bool Context::IsHasEntity(const EntityPtr& e) const {
    // A slot in range is no proof by itself, as an entity of another context can have the same
    // number. The pointer stored there decides.
    if (!e || e->contextSlot_ < 0 || static_cast<size_t>(e->contextSlot_) >= entities_.size()) return false;
    return entities_[e->contextSlot_] == e;
}

EntityArray Context::GetEntities() {
    if (!entitiesCache_) {
        // A new array is built after each change instead of altering the old one, so a caller
        // still walking an earlier array is not disturbed.
        auto all = std::make_shared<std::vector<EntityPtr>>();
        all->reserve(entities_.size() - holes_);
        for (const EntityPtr& e : entities_)
            if (e) all->push_back(e);
        entitiesCache_ = std::move(all);
    }
    return entitiesCache_;
}

void Context::DestroyAllEntities() {
    // Destroying an entity unlists it and drops the cache, but this reference keeps the array
    // being walked alive and unchanged.
    EntityArray all = GetEntities();
    for (const EntityPtr& e : *all) e->Destory();
    if (!retained_.empty()) ECSLog::Inst().Error("Context still Has Retained Entities");
}

GroupPtr Context::GetGroup(const MatcherPtr& matcher) {
    if (!matcher) return nullptr;
    auto found = groups_.find(matcher.get());
    if (found != groups_.end()) return found->second;

    auto group = std::make_shared<Group>(matcher);
    // Entities that already exist are offered to the group before it is listed by type; later
    // changes reach it through groupsByType_.
    for (const EntityPtr& e : entities_)
        if (e) group->HandleEntitySilently(e);
    groups_.emplace(matcher.get(), group);
    groupOrder_.push_back(group);
    for (const std::string& name : matcher->Indices()) {
        const uint32_t type = TypeNumber(name);
        if (type >= groupsByType_.size()) groupsByType_.resize(type + 1);
        // The group is new, so if this list already has it, this loop put it there and it sits at
        // the back. Looking at the last entry is enough.
        auto& list = groupsByType_[type];
        if (list.empty() || list.back() != group.get()) list.push_back(group.get());  // a name listed twice counts once
    }
    onGroupCreated_.Raise("OnGroupCreated", *this, CtxGroupChangedEvtArgs::Create(this, group.get()));
    return group;
}

void Context::OnComponentChanged(IEntity& e, const EntityChangedEvtArgs& args) {
    const uint32_t type =
        args.ComTypeNumber != kNoTypeNumber ? args.ComTypeNumber : FindTypeNumber(args.ComType);
    // Changes to a type that no group's matcher names end here.
    if (type >= groupsByType_.size() || groupsByType_[type].empty()) return;
    // A listed entity is held by the context whatever the group events do: they may take it out of
    // the list, but then it waits in the retained list or on the reusable stack. Any other is held
    // for the walk, as a group event may drop every other holder.
    EntityPtr keep;
    if (e.contextSlot_ < 0) keep = e.heldByGroups_ ? e.heldByGroups_ : e.shared_from_this();
    Group::TellChange(groupsByType_, type, e, args.ComType, args.Component);
}

void Context::PushReusable(const EntityPtr& e) {
    if (e->reusable_) return;  // already waiting; twice would hand one entity out twice
    e->reusable_ = true;
    reusable_.push_back(e);
}

void Context::HandleRelease(IEntity& e) {
    if (e.IsEnabled()) {
        ECSLog::Inst().Log("can not release entity, Id={0}", {e.Id()});
        return;
    }
    // Leaving the lists below may drop the last other reference, so one is held until the end.
    EntityPtr entity = e.shared_from_this();
    Unlist(e);
    // CreateEntity puts released_ on again when the entity is reused.
    e.ClearEvtOnEntityReleased();
    auto it = std::find(retained_.begin(), retained_.end(), entity);
    if (it != retained_.end()) retained_.erase(it);
    PushReusable(entity);
}

void Context::Unlist(IEntity& e) {
    // An entity that HandleDestroy has already unlisted passes through here again on its later
    // release, without effect.
    if (e.contextSlot_ < 0) return;
    EntityPtr& slot = entities_[e.contextSlot_];
    // Its groups hold it from now on.
    if (!e.groupLinks_.empty() && !e.heldByGroups_) e.heldByGroups_ = std::move(slot);
    // A null hole keeps the slots of the other entities valid. Both callers hold their own
    // reference, since this may drop the list's.
    slot = nullptr;
    e.contextSlot_ = -1;
    ++holes_;
    entitiesCache_.reset();
    // Closes the holes when there are more than 32 and they fill over half the list: 33 holes in
    // 65 slots are closed, in 66 they stay. The order is kept, but every slot number has to be
    // written anew.
    if (holes_ > 32 && holes_ * 2 > entities_.size()) {
        std::erase(entities_, nullptr);
        for (size_t i = 0; i < entities_.size(); ++i) entities_[i]->contextSlot_ = static_cast<int32_t>(i);
        holes_ = 0;
    }
}

void Context::HandleDestroy(IEntity& e) {
    EntityPtr entity = e.shared_from_this();
    // Unlisted before the first event, so its listeners no longer get the entity from GetEntities,
    // though it is still in its groups.
    Unlist(e);
    onEntityWillDestroyed_.Raise("OnEntityWillDestroyed", *this, CtxEntityChangedEvtArgs::Create(this, &e));
    // A destroyed entity leaves its groups (which let go of it), so that systems stop seeing it and it
    // can be reused.
    while (!e.groupLinks_.empty()) e.groupLinks_.back().group->RemoveDestroyedEntity(e);
    e.InternalDestroy();
    onEntityDestroyed_.Raise("OnEntityDestroyed", *this, CtxEntityChangedEvtArgs::Create(this, &e));
    // The context's own hold counts as 1, so more means that someone else still has the entity. It
    // goes on the retained list before the context lets go, and released_ stays on so that
    // HandleRelease can move it to reusable_ later.
    if (e.RefCount() > 1) {
        retained_.push_back(entity);
        e.Release(this);
        return;
    }
    // Taken off before the context lets go below, so that this release does not come back into
    // HandleRelease.
    e.OnEntityReleased().Remove(released_);
    PushReusable(entity);
    if (e.RefCount() == 1) e.Release(this);
    e.ClearEvtOnEntityReleased();
}

void Context::Restore() {
    // The cast gives null when the container is not an IStorage, and then nothing is read.
    if (auto* storage = dynamic_cast<IStorage*>(variables_.get())) storage->ReadFromLocalStorage();
}

void Context::RemoveAllEventHandler() {
    // Just the context's own events are cleared. The handlers on the entities stay, so groups go
    // on hearing of changes.
    onEntityCreated_.Clear();
    onEntityWillDestroyed_.Clear();
    onEntityDestroyed_.Clear();
    onGroupCreated_.Clear();
}

}  // namespace GameMain::ECS
