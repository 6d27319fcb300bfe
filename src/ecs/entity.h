// Entities: handles on scene objects, counted by their holders and reused by their context.
//
//   IAutoRefCounter / AutoRefCounter   who holds an entity: an ordered list of owners (a node)
//   BaseEvtArgs, EntityChangedEvtArgs, EntityReleasedEvtArgs   the entity events' arguments
//   IEntity / Entity   the handle: its components are the components on its scene object, named by full
//                      type name; AddComponent, GetComponent, RemoveComponent, Retain, Release, Destory
//   COMPONENT          the component slot numbers offered to the scripts
//
// An owner is any object, compared by address (a context, a group, an observer, a script table).
// Lifecycle: created (enabled, held by its context) → Destory() (disabled; its context lets go of it and
// takes it out of its groups) → released when the last holder lets go (back on the context's reusable
// stack) → reused by the next CreateEntity with a new creation index and a new counter.
// A component taken off with RemoveComponent stops counting at once, although the engine destroys it
// at the end of the frame. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ecs/callback.h"
#include "ecs/node.h"
#include "ecs/type_number.h"
#include "ecs/value.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace GameMain::ECS {

class IEntity;
class IComponent;
class Group;
class Context;
using EntityPtr = std::shared_ptr<IEntity>;
using EntityArray = std::shared_ptr<const std::vector<EntityPtr>>;
using OwnerId = const void*;

class IAutoRefCounter {
public:
    virtual ~IAutoRefCounter() = default;
    virtual int32_t Count() const = 0;
    virtual void Retain(OwnerId owner) = 0;
    virtual void Release(OwnerId owner) = 0;
};
using AutoRefCounterPtr = std::shared_ptr<IAutoRefCounter>;

class AutoRefCounter final : public IAutoRefCounter, public Node {
public:
    explicit AutoRefCounter(IEntity* entity) : entity_(entity) {}

    int32_t Count() const override { return static_cast<int32_t>(size_); }
    // Appends; one owner may hold several times.
    void Retain(OwnerId owner) override {
        if (size_ < kNear) {
            near_[size_++] = owner;
        } else {
            RetainFar(owner);
        }
    }
    // Takes out the first occurrence; an owner that holds nothing is an exception line. In line for
    // an owner among the near ones (a group's release), out of line for the rest.
    void Release(OwnerId owner) override {
        const uint32_t nearCount = size_ < kNear ? size_ : static_cast<uint32_t>(kNear);
        for (uint32_t i = 0; i < nearCount; ++i) {
            if (near_[i] != owner) continue;
            std::copy(near_ + i + 1, near_ + nearCount, near_ + i);
            if (size_-- > kNear) PullFar();
            return;
        }
        ReleaseFar(owner);
    }
    // In the order they retained.
    std::vector<OwnerId> Owners() const;
    IEntity* Entity() const { return entity_; }

private:
    void RetainFar(OwnerId owner);
    void ReleaseFar(OwnerId owner);
    // Moves the first far owner to the last near place.
    void PullFar();

    IEntity* entity_;
    // An entity's owners are its context and a few groups, read on every retain and release: the
    // first ones are kept here, on the counter's own lines, and only the rest in a list elsewhere.
    static constexpr size_t kNear = 10;
    uint32_t size_ = 0;
    OwnerId near_[kNear];
    std::vector<OwnerId> far_;
};

struct BaseEvtArgs {
    virtual ~BaseEvtArgs() = default;
    virtual void Clear() {}
};

struct EntityChangedEvtArgs : BaseEvtArgs {
    IEntity* Entity = nullptr;
    std::string_view ComType;  // a component's full type name (static text)
    engine::Component* Component = nullptr;
    // ComType's number (type_number.h) when the entity had it at hand, so that the context finds the
    // groups to tell without hashing the name; kNoTypeNumber otherwise.
    uint32_t ComTypeNumber = kNoTypeNumber;
    static EntityChangedEvtArgs Create(IEntity* entity, std::string_view comType, engine::Component* com,
                                       uint32_t comTypeNumber = kNoTypeNumber) {
        EntityChangedEvtArgs a;
        a.Entity = entity;
        a.ComType = comType;
        a.Component = com;
        a.ComTypeNumber = comTypeNumber;
        return a;
    }
};

struct EntityReleasedEvtArgs : BaseEvtArgs {
    IEntity* Entity = nullptr;
    static EntityReleasedEvtArgs Create(IEntity* entity) {
        EntityReleasedEvtArgs a;
        a.Entity = entity;
        return a;
    }
};

using EntityChangedEvent = Event<IEntity&, const EntityChangedEvtArgs&>;
using EntityReleasedEvent = Event<IEntity&, const EntityReleasedEvtArgs&>;
using EntityChangedHandler = EntityChangedEvent::Handler;
using EntityReleasedHandler = EntityReleasedEvent::Handler;

class IEntity : public ValueObject, public std::enable_shared_from_this<IEntity> {
public:
    std::string ClassName() const override { return "GameMain.ECS.Entity"; }

    virtual engine::GameObject* SceneObject() const = 0;
    virtual void SetSceneObject(engine::GameObject* go) = 0;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual bool IsEnabled() const = 0;
    virtual int32_t RefCount() const = 0;
    virtual EntityChangedEvent& OnComponentAdded() = 0;
    virtual EntityChangedEvent& OnComponentRemoved() = 0;
    virtual EntityReleasedEvent& OnEntityReleased() = 0;
    virtual EntityReleasedEvent& OnEntityDestroy() = 0;

    // Stores the creation index and the counter (an AutoRefCounter when none is given).
    virtual void Initialize(int32_t creationIndex, int32_t totalComponents, const AutoRefCounterPtr& arc) = 0;
    // Load() on every entity component of the scene object.
    virtual void Load() = 0;
    virtual bool IsHasComponent(std::string_view comType) const = 0;
    virtual bool IsHasComponents(const std::vector<std::string>& indices) const = 0;
    virtual bool IsHasAnyComponent(const std::vector<std::string>& indices) const = 0;
    // The same by type number (type_number.h), as matchers ask on every component change.
    virtual bool IsHasComponentTypes(const TypeNumberList& types) const = 0;
    virtual bool IsHasAnyComponentType(const TypeNumberList& types) const = 0;
    // Adds a component by full type name (through the engine's type registry); nothing, with an error
    // line, when the entity is disabled, has no scene object, or already has one of that type.
    virtual engine::Component* AddComponent(std::string_view comType) = 0;
    template <class T>
    T* AddComponent() {
        static const uint32_t type = TypeNumber(T::kTypeName);
        return static_cast<T*>(AddNewComponent(
            T::kTypeName, type, [](engine::GameObject* go, IComponent*& asEntityPart) -> engine::Component* {
                T* made = go->AddComponent<T>();
                if constexpr (std::is_base_of_v<IComponent, T>)
                    asEntityPart = made;
                else
                    asEntityPart = nullptr;
                return made;
            }));
    }
    // The component of that type, or nothing with a warning.
    virtual engine::Component* GetComponent(std::string_view comType) const = 0;
    template <class T>
    T* GetComponent() const {
        return dynamic_cast<T*>(GetComponent(T::kTypeName));
    }
    virtual void RemoveComponent(std::string_view comType) = 0;
    virtual void Destory() = 0;
    virtual void ClearEvtOnEntityReleased() = 0;
    virtual void InternalDestroy() = 0;
    virtual void Reactivate() = 0;
    virtual EntityPtr Retain(OwnerId owner) = 0;
    virtual void Release(OwnerId owner) = 0;

protected:
    // Makes the component on go and says whether it is an IComponent (known when its type is). The
    // typed AddComponent knows the type's number too; by name it is kNoTypeNumber.
    using ComponentMaker = engine::Component* (*)(engine::GameObject* go, IComponent*& asEntityPart);
    virtual engine::Component* AddNewComponent(std::string_view comType, uint32_t type,
                                               ComponentMaker make) = 0;
    // Retain and Release for holders that already have the entity (its context, its groups). Both
    // say whether only the stock counter ran: a counter of someone else's, or the release event that
    // Drop raises at 0, runs code that may change the entity.
    virtual bool Hold(OwnerId owner) = 0;
    virtual bool Drop(OwnerId owner) = 0;
    // The numbers below 64 of the component types it has now, as bits: what a matcher whose names all
    // have such numbers reads (CompoundMatcher::MatchesBits).
    virtual uint64_t ComponentTypeBits() const = 0;

    // The counter when it is the stock one, which QuickHold and QuickDrop call without dispatch.
    AutoRefCounter* plainCounter_ = nullptr;

private:
    // Book-keeping of the context and the groups that hold this entity.
    friend class Group;
    friend class Context;
    // Hold and Drop as every group join and leave makes them; a release that leaves the stock counter
    // other owners raises nothing.
    bool QuickHold(OwnerId owner) {
        if (!plainCounter_) return Hold(owner);
        plainCounter_->Retain(owner);
        return true;
    }
    bool QuickDrop(OwnerId owner) {
        if (!plainCounter_ || plainCounter_->Count() <= 1) return Drop(owner);
        plainCounter_->Release(owner);
        return true;
    }
    struct GroupLink {
        Group* group;
        uint32_t index;  // position in the group's member list
    };
    std::vector<GroupLink> groupLinks_;
    // Held while the entity is a member of some group and not in its context's list (which holds it
    // otherwise): the groups keep it alive through this one reference rather than one each.
    EntityPtr heldByGroups_;
    int32_t contextSlot_ = -1;  // position in the context's entity list
    bool reusable_ = false;     // waiting on the context's reusable stack
};

class Entity : public IEntity {
public:
    Entity() = default;

    engine::GameObject* SceneObject() const override { return sceneObject_.get(); }
    void SetSceneObject(engine::GameObject* go) override { sceneObject_ = go; }
    const std::string& Id() const override { return id_; }
    void SetId(std::string id) override { id_ = std::move(id); }
    bool IsEnabled() const override { return enabled_; }
    int32_t RefCount() const override { return refCounter_ ? refCounter_->Count() : 0; }
    EntityChangedEvent& OnComponentAdded() override { return onComponentAdded_; }
    EntityChangedEvent& OnComponentRemoved() override { return onComponentRemoved_; }
    EntityReleasedEvent& OnEntityReleased() override { return onEntityReleased_; }
    EntityReleasedEvent& OnEntityDestroy() override { return onEntityDestroy_; }

    int32_t InstId() const { return instId_; }
    const AutoRefCounterPtr& RefCounter() const { return refCounter_; }

    void Initialize(int32_t creationIndex, int32_t totalComponents, const AutoRefCounterPtr& arc) override;
    void Load() override;
    bool IsHasComponent(std::string_view comType) const override { return Find(comType) != nullptr; }
    bool IsHasComponents(const std::vector<std::string>& indices) const override;
    bool IsHasAnyComponent(const std::vector<std::string>& indices) const override;
    bool IsHasComponentTypes(const TypeNumberList& types) const override;
    bool IsHasAnyComponentType(const TypeNumberList& types) const override;
    engine::Component* AddComponent(std::string_view comType) override;
    engine::Component* GetComponent(std::string_view comType) const override;
    void RemoveComponent(std::string_view comType) override;
    // Disables the entity, drops its component subscribers and raises OnEntityDestroy, so that its
    // context lets go of it.
    void Destory() override;
    void ClearEvtOnEntityReleased() override { onEntityReleased_.Clear(); }
    void InternalDestroy() override;
    void Reactivate() override { enabled_ = true; }
    EntityPtr Retain(OwnerId owner) override;
    // Raises OnEntityReleased when the count falls to 0.
    void Release(OwnerId owner) override { Drop(owner); }

protected:
    engine::Component* AddNewComponent(std::string_view comType, uint32_t type, ComponentMaker make) override;
    bool Hold(OwnerId owner) override {
        if (plainCounter_) {
            plainCounter_->Retain(owner);
            return true;
        }
        if (refCounter_) refCounter_->Retain(owner);
        return !refCounter_;
    }
    bool Drop(OwnerId owner) override;
    uint64_t ComponentTypeBits() const override {
        RefreshNames();
        return typeMask_;
    }

private:
    // The position in names_ of a present component of that type, or -1. By name, the object's
    // components are numbered first: a name gets its number when some component of it is seen.
    int IndexOfName(std::string_view comType) const;
    int IndexOfType(uint32_t type) const { return IndexOf(type, RefreshNames()); }
    engine::Component* Find(std::string_view comType) const {
        const int i = IndexOfName(comType);
        return i < 0 ? nullptr : names_[i].component;
    }
    // Brings names_ up to the scene object's components (count first); 0 without a scene object.
    // Every group that watches a component type asks on every change of it, and most asks find the
    // list as it was.
    size_t RefreshNames() const {
        engine::GameObject* go = sceneObject_.get();
        if (!go) return 0;
        if (go->GetInstanceID() == namesObject_ && go->componentsVersion() == namesVersion_)
            return go->componentCount();
        return UpdateNames(go);
    }
    size_t UpdateNames(engine::GameObject* go) const;
    // names_ after c of that type was attached at the end of go's list, when that is the only change
    // since the last look: the type is known, so its name is not looked up.
    void NoteAttached(engine::GameObject* go, engine::Component* c, uint32_t type) const;
    size_t RebuildNames(engine::GameObject* go) const;
    bool SamePrefix(engine::GameObject* go, size_t count, size_t skip, size_t at = 0) const;
    void UpdateTypeMask() const;
    // The position of a present (not removed) component of that type among the first n, or -1.
    int IndexOf(uint32_t type, size_t n) const;
    // Whether a present component has that type number, after RefreshNames gave n.
    bool HasType(uint32_t type, size_t n) const {
        return type < 64 ? (typeMask_ >> type) & 1 : HasTypeAbove63(type, n);
    }
    bool HasTypeAbove63(uint32_t type, size_t n) const;
    bool IsLeaving(const engine::Component* c) const;

    // Removed components the engine has not destroyed yet: mostly none or one, so the first two are
    // kept here rather than in a list of their own, which would be one more line to read per change.
    class Leaving {
    public:
        bool empty() const { return inline_ == 0; }  // more_ is used only when both places are
        bool Contains(const engine::Component* c) const;
        void Add(engine::Component* c);
        // Forgets the components the engine has destroyed.
        void Prune();

    private:
        engine::Ref<engine::Component> first_[2];
        uint32_t inline_ = 0;
        std::vector<engine::Ref<engine::Component>> more_;
    };

    // The type numbers of the scene object's components by position, kept in step with the object's
    // component list by its version, so a type name is read from its component once.
    struct KnownName {
        engine::Component* component;
        uint32_t type;
    };

    // What every component change reads comes first, next to the base's group links; the rest after.
    // The object and its component list's version that names_ was last brought up to, and the type
    // numbers below 64 of its components that are not leaving, as bits.
    mutable int namesObject_ = 0;
    mutable uint32_t namesVersion_ = 0;
    mutable uint64_t typeMask_ = 0;
    engine::Ref<engine::GameObject> sceneObject_;
    bool enabled_ = true;
    EntityChangedEvent onComponentAdded_, onComponentRemoved_;
    mutable std::vector<KnownName> names_;
    Leaving leaving_;

    std::string id_;
    int32_t instId_ = 0;
    AutoRefCounterPtr refCounter_;
    EntityReleasedEvent onEntityReleased_, onEntityDestroy_;
};

class COMPONENT {
public:
    COMPONENT() = default;
    static constexpr int32_t None = 0, Property = 1, Event = 2, Base = 3, Ui = 4, Ai = 5, Body = 6,
                             Weapon = 7, Hud = 8, Head = 9, LowerBody = 10, Shield = 11, Buff = 12,
                             Camera = 13, Category = 14, Collider = 15, Data = 16, Destroy = 17, Input = 18,
                             Sound = 19, Transform = 20, Effect = 21, Bullet = 22, Bounds = 23, Health = 24,
                             Camp = 25, Exhibition = 26, Animator = 27, Resource = 28, Terrian = 29,
                             Goal = 30, Precondition = 31, PlannerMgr = 32, Actuator = 33, Result = 34,
                             Memory = 35, Brain = 36, StateMachine = 37, AI_StateGoto = 38, AI_StateIdle = 39;
};

}  // namespace GameMain::ECS
