#include "ecs/entity.h"

#include <algorithm>

#include "ecs/entity_component.h"
#include "ecs/module_logs.h"
#include "ecs/storage_adapter.h"
#include "engine/world.h"

namespace GameMain::ECS {

void AutoRefCounter::RetainFar(OwnerId owner) {
    far_.push_back(owner);
    ++size_;
}

void AutoRefCounter::ReleaseFar(OwnerId owner) {
    auto it = std::find(far_.begin(), far_.end(), owner);
    if (it == far_.end()) {
        Exception("Entity AutoRefCounter Release exception");
        return;
    }
    far_.erase(it);
    --size_;
}

void AutoRefCounter::PullFar() {
    near_[kNear - 1] = far_.front();
    far_.erase(far_.begin());
}

std::vector<OwnerId> AutoRefCounter::Owners() const {
    std::vector<OwnerId> all(near_, near_ + std::min<size_t>(size_, kNear));
    all.insert(all.end(), far_.begin(), far_.end());
    return all;
}

void Entity::Initialize(int32_t creationIndex, int32_t, const AutoRefCounterPtr& arc) {
    instId_ = creationIndex;
    refCounter_ = arc ? arc : std::make_shared<AutoRefCounter>(this);
    plainCounter_ = dynamic_cast<AutoRefCounter*>(refCounter_.get());
}

bool Entity::IsLeaving(const engine::Component* c) const {
    return leaving_.Contains(c);
}

bool Entity::Leaving::Contains(const engine::Component* c) const {
    for (uint32_t i = 0; i < inline_; ++i)
        if (first_[i].get() == c) return true;
    for (const auto& ref : more_)
        if (ref.get() == c) return true;
    return false;
}

void Entity::Leaving::Add(engine::Component* c) {
    if (inline_ < 2) {
        first_[inline_++] = c;
    } else {
        more_.emplace_back(c);
    }
}

// In place: each kept entry moves to a place at or before its own.
void Entity::Leaving::Prune() {
    const size_t total = inline_ + more_.size();
    size_t kept = 0;
    for (size_t i = 0; i < total; ++i) {
        const engine::Ref<engine::Component> ref = i < 2 ? first_[i] : more_[i - 2];
        if (!ref) continue;
        if (kept < 2) {
            first_[kept] = ref;
        } else {
            more_[kept - 2] = ref;
        }
        ++kept;
    }
    inline_ = static_cast<uint32_t>(kept < 2 ? kept : 2);
    more_.resize(kept > 2 ? kept - 2 : 0);
}

// One change since the last look (the version moved by one) is an attach at the end or one
// component taken out, which the lists show by their pointers without reading the components; other
// changes read every component again.
size_t Entity::UpdateNames(engine::GameObject* go) const {
    const size_t n = go->componentCount();
    const bool oneChange =
        go->GetInstanceID() == namesObject_ && go->componentsVersion() == namesVersion_ + 1;
    namesObject_ = go->GetInstanceID();
    namesVersion_ = go->componentsVersion();
    if (oneChange && n == names_.size() + 1 && SamePrefix(go, names_.size(), 0)) {
        engine::Component* c = go->componentAt(n - 1);
        names_.push_back({c, TypeNumber(c->TypeName())});
    } else if (oneChange && n + 1 == names_.size()) {
        size_t gone = 0;
        while (gone < n && names_[gone].component == go->componentAt(gone)) ++gone;
        if (!SamePrefix(go, n - gone, 1, gone)) return RebuildNames(go);
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(gone));
    } else {
        return RebuildNames(go);
    }
    UpdateTypeMask();
    return n;
}

void Entity::NoteAttached(engine::GameObject* go, engine::Component* c, uint32_t type) const {
    const size_t n = go->componentCount();
    if (go->GetInstanceID() != namesObject_ || go->componentsVersion() != namesVersion_ + 1 ||
        n != names_.size() + 1 || go->componentAt(n - 1) != c || !SamePrefix(go, names_.size(), 0))
        return;  // more has changed: the next look reads it all
    namesVersion_ = go->componentsVersion();
    names_.push_back({c, type});
    if (type < 64) typeMask_ |= uint64_t{1} << type;
}

// Whether the count entries of names_ from `at + skip` hold the components of go from `at`.
bool Entity::SamePrefix(engine::GameObject* go, size_t count, size_t skip, size_t at) const {
    for (size_t i = at; i < at + count; ++i)
        if (names_[i + skip].component != go->componentAt(i)) return false;
    return true;
}

size_t Entity::RebuildNames(engine::GameObject* go) const {
    const size_t n = go->componentCount();
    names_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        engine::Component* c = go->componentAt(i);
        names_[i] = {c, TypeNumber(c->TypeName())};
    }
    UpdateTypeMask();
    return n;
}

void Entity::UpdateTypeMask() const {
    typeMask_ = 0;
    for (const KnownName& known : names_)
        if (known.type < 64 && (leaving_.empty() || !IsLeaving(known.component)))
            typeMask_ |= uint64_t{1} << known.type;
}

int Entity::IndexOf(uint32_t type, size_t n) const {
    if (type == kNoTypeNumber) return -1;  // a name no component has had
    if (type < 64 && !((typeMask_ >> type) & 1)) return -1;
    for (size_t i = 0; i < n; ++i) {
        const KnownName& known = names_[i];
        if (known.type == type && (leaving_.empty() || !IsLeaving(known.component))) return static_cast<int>(i);
    }
    return -1;
}

bool Entity::HasTypeAbove63(uint32_t type, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        const KnownName& known = names_[i];
        if (known.type == type && (leaving_.empty() || !IsLeaving(known.component))) return true;
    }
    return false;
}

int Entity::IndexOfName(std::string_view comType) const {
    const size_t n = RefreshNames();
    return IndexOf(FindTypeNumber(comType), n);
}

// One pass over the components, then the names against the list.
bool Entity::IsHasComponents(const std::vector<std::string>& indices) const {
    size_t n = RefreshNames();
    for (const std::string& name : indices)
        if (IndexOf(FindTypeNumber(name), n) < 0) return false;
    return true;
}

bool Entity::IsHasAnyComponent(const std::vector<std::string>& indices) const {
    size_t n = RefreshNames();
    for (const std::string& name : indices)
        if (IndexOf(FindTypeNumber(name), n) >= 0) return true;
    return false;
}

bool Entity::IsHasComponentTypes(const TypeNumberList& types) const {
    size_t n = RefreshNames();
    for (uint32_t type : types)
        if (!HasType(type, n)) return false;
    return true;
}

bool Entity::IsHasAnyComponentType(const TypeNumberList& types) const {
    size_t n = RefreshNames();
    for (uint32_t type : types)
        if (HasType(type, n)) return true;
    return false;
}

engine::Component* Entity::AddComponent(std::string_view comType) {
    return AddNewComponent(comType, kNoTypeNumber, nullptr);
}

engine::Component* Entity::AddNewComponent(std::string_view comType, uint32_t type, ComponentMaker make) {
    if (!enabled_) {
        ECSLog::Inst().Error("component's enabled is false");
        return nullptr;
    }
    engine::GameObject* go = sceneObject_.get();
    if (!go) {
        ECSLog::Inst().Error("component's scene object is missing, type:{0}", {comType});
        return nullptr;
    }
    leaving_.Prune();
    if ((make ? IndexOfType(type) : IndexOfName(comType)) >= 0) {
        ECSLog::Inst().Error("component is already exist, type:{0}", {comType});
        return nullptr;
    }
    IComponent* ic = nullptr;
    engine::Component* c = make ? make(go, ic) : go->AddComponent(comType);
    if (!c) return nullptr;  // an unknown type name; the engine said so
    if (make) {
        NoteAttached(go, c, type);
    } else {
        ic = dynamic_cast<IComponent*>(c);
    }
    if (ic) {
        ic->Initialize(shared_from_this());
        if (IStorage* storage = ic->AsStorage()) storage->ReadFromLocalStorage();
    }
    // Every component counts for the groups, not only entity components: a matcher may name any type.
    if (onComponentAdded_.HasSubscribers())
        onComponentAdded_.Raise("OnComponentAdded", *this,
                                EntityChangedEvtArgs::Create(this, c->TypeName(), c, type));
    return c;
}

engine::Component* Entity::GetComponent(std::string_view comType) const {
    engine::Component* c = Find(comType);
    if (!c) ECSLog::Inst().Warn("Cann not get component type:{0}", {comType});
    return c;
}

void Entity::RemoveComponent(std::string_view comType) {
    if (!enabled_) return;
    const int i = IndexOfName(comType);
    if (i < 0) {
        ECSLog::Inst().Error("component type is not exist, type:{0}", {comType});
        return;
    }
    engine::Component* c = names_[i].component;
    const uint32_t type = names_[i].type;
    // The engine destroys it at the end of the frame; for the groups it is gone from now on.
    leaving_.Add(c);
    // It was the first present one of its type; the type stays while another is present.
    if (type < 64 && IndexOf(type, names_.size()) < 0) typeMask_ &= ~(uint64_t{1} << type);
    if (onComponentRemoved_.HasSubscribers())
        onComponentRemoved_.Raise("OnComponentRemoved", *this,
                                  EntityChangedEvtArgs::Create(this, c->TypeName(), c, type));
    if (engine::World* w = c->world()) w->Destroy(c);
}

void Entity::Load() {
    engine::GameObject* go = sceneObject_.get();
    if (!go) return;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* ic = dynamic_cast<IComponent*>(go->componentAt(i))) ic->Load();
}

void Entity::Destory() {
    EntityPtr keep = weak_from_this().lock();  // a destroy handler may drop the last holder
    enabled_ = false;
    onComponentAdded_.Clear();
    onComponentRemoved_.Clear();
    onEntityDestroy_.Raise("OnEntityDestroy", *this, EntityReleasedEvtArgs::Create(this));
}

void Entity::InternalDestroy() {
    enabled_ = false;
    onEntityDestroy_.Clear();
    onComponentAdded_.Clear();
    onComponentRemoved_.Clear();
}

EntityPtr Entity::Retain(OwnerId owner) {
    Hold(owner);
    return shared_from_this();
}

// Only the release that takes the count to 0 raises the event: releasing for an owner that holds
// nothing changes nothing, and must not release the entity a second time.
bool Entity::Drop(OwnerId owner) {
    // Whether this release took the count to 0; on the stock counter without dispatch.
    auto releases = [owner](auto& counter) {
        const int32_t before = counter.Count();
        counter.Release(owner);
        return before > 0 && counter.Count() == 0;
    };
    if (!refCounter_) return true;
    const bool last = plainCounter_ ? releases(*plainCounter_) : releases(*refCounter_);
    if (last && onEntityReleased_.HasSubscribers()) {
        onEntityReleased_.Raise("OnEntityReleased", *this, EntityReleasedEvtArgs::Create(this));
        return false;
    }
    return plainCounter_ != nullptr;
}

}  // namespace GameMain::ECS
