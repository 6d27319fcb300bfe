// Components: the behaviour attached to scene objects, called by the frame loop.
//
//   Component            base class; override the lifecycle calls you need
//   ENGINE_COMPONENT     declares a component's full type name ("GameMain.ECS.PropertyComponent")
//   ComponentCallback    which per-frame calls a component takes part in
//
// Lifecycle, in order: Awake (when added to an active object, or when its object first becomes active),
// OnEnable, Start (before its first Update), then each frame FixedUpdate (per physics step), Update,
// LateUpdate and OnGUI, and finally OnDisable and OnDestroy. Destroy() takes effect at the end of the
// frame; until then the component keeps running and its handles stay valid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/message.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;
struct ControllerColliderHit;
class Collider;

enum ComponentCallback : uint32_t {
    kCallUpdate = 1u << 0,
    kCallLateUpdate = 1u << 1,
    kCallFixedUpdate = 1u << 2,
    kCallGUI = 1u << 3,
    kCallAll = 0xFu,
};

#define ENGINE_COMPONENT(FullTypeName)                        \
public:                                                       \
    static constexpr const char* kTypeName = FullTypeName;    \
    const char* TypeName() const override { return kTypeName; }

class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    Component* AsComponent() override { return this; }

    // The full type name with namespace; entities match components by it.
    virtual const char* TypeName() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World* world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool CompareTag(std::string_view tag) const;
    // Destroy() was called and the end of the frame has not come yet.
    bool destroyPending() const { return destroyPending_; }

    // Starts a routine owned by this component (see routine.h).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllCoroutines();

    // A named message for this object's components: true when this component handled it.
    virtual bool OnMessage(std::string_view method, const MessageArg& arg) { return false; }

    // Lifecycle and per-frame calls.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Physics reports for this object's colliders.
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    // A CharacterController of this object ran into a collider during Move().
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}

    uint32_t callbacks() const { return callbacks_; }

protected:
    // A component that overrides none of Update, LateUpdate, FixedUpdate, OnGUI may say so, and the
    // frame loop skips it; the default takes part in all of them.
    void SetCallbacks(uint32_t mask) { callbacks_ = mask; }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    uint32_t callbacks_ = kCallAll;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool ownsRoutines_ = false;  // started a routine once (it may have ended since)
    int32_t listIndex_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
