// World: the running scene and its frame loop. One world is current at a time; the static facades
// (Time, Input, Screen, GameObject::Find ...) read the current one.
//
// Frame order, the one place it is written down:
//   1. clock        frame count, delta time, game and real time advance
//   2. input        queued input for this frame is applied; Input-phase services run
//   3. starts       Start() of every component waiting for its first frame (also those added by a Start)
//   4. physics      for each fixed step (0.02 s) due: FixedUpdate(), then FixedStep-phase services
//                   (simulation, collision reports)
//   5. updates      Update()
//   6. async        AsyncPoll-phase services (bundle loads, web requests advance and complete)
//   7. routines     routines whose wait is over resume
//   8. tweens       Tweens-phase services
//   9. animators    Animators-phase services (states advance, clip events fire)
//  10. late        LateUpdate()
//  11. gui         OnGUI(), then Draw-phase services
//  12. end         routines waiting for the end of the frame resume; EndOfFrame-phase services
//  13. destroy     objects and components destroyed this frame (or whose delay ran out) go away
//
// Headless worlds advance by a fixed step (1/60 s by default) so runs repeat exactly; a paced world
// measures the wall clock and sleeps to hold the target frame rate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/routine_scheduler.h"

namespace engine {

enum class FramePhase { Input, FixedStep, AsyncPoll, Tweens, Animators, Draw, EndOfFrame };

// A part of the engine (or of a platform layer) that the frame loop drives: physics, audio, bundle
// loads, tweens ... Reached through World::Service<T>(), created on first use.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnPhase(FramePhase phase) {}
};

struct WorldSettings {
    double frameStep = 1.0 / 60.0;  // headless frame time
    bool paceToWallClock = false;    // measure real frame times and sleep to the target frame rate
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 440.0f;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades use: the most recently constructed one still alive.
    static World* Current();
    static World& Require();

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame (or to `delay` game seconds from now).
    void Destroy(Object* object, float delay = 0.0f);
    // At once. Prefer Destroy(); this one is for loaders cleaning up after a failure, and for tests.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // Destroys every root object not marked DontDestroyOnLoad (at the end of the frame).
    void ClearScene();

    // Runs one frame; with pacing on, also sleeps to hold the target frame rate.
    void Step();
    void RunFrames(int frames);
    void RunSeconds(double seconds);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every component of every object that the application paused or resumed.
    void SetPaused(bool paused);

    const std::vector<Transform*>& roots() const { return roots_; }
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every object of the scene, depth-first in scene order.
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;

    RoutineScheduler& routines() { return routines_; }
    InputState& input() { return input_; }
    const WorldSettings& settings() const { return settings_; }
    void SetScreenSize(int width, int height);

    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto owned = std::make_unique<T>(*this);
            T* raw = owned.get();
            serviceOrder_.push_back(raw);
            services_.emplace(std::type_index(typeid(T)), std::move(owned));
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The clock; the Time facade reads these.
    struct Clock {
        long long frame = 0;
        double time = 0, unscaledTime = 0, realTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        bool inFixedStep = false;
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    int targetFrameRate = -1;  // -1: 60 when pacing

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneBuilder;
    friend class ObjectCopier;

    enum ListId { kUpdateList, kLateList, kFixedList, kGuiList, kListCount };
    struct CallbackList {
        std::vector<Component*> items;
        bool holes = false;
    };

    // Lifecycle bookkeeping called by GameObject and Component.
    void OnAttached(Component* c);
    void Activate(Component* c);    // Awake if needed, then OnEnable
    void Deactivate(Component* c);  // OnDisable
    void Enlist(Component* c);
    void Delist(Component* c);
    // A transform overrides none of the lifecycle calls (the class is final), so it is never awoken,
    // enabled or queued to start: activating a tree costs only its other components.
    static bool TakesLifecycleCalls(const Component* c) { return c != c->gameObject_->transform_; }
    // Only a component that ever started a routine can own one.
    void StopRoutinesOf(const Component* c) {
        if (c->ownsRoutines_) routines_.StopOwnedBy(c);
    }
    // What an activation walk has to reach: every component but the objects' own transforms, which it
    // reaches only to stop their routines.
    static bool Walked(const Component* c) { return TakesLifecycleCalls(c) || c->ownsRoutines_; }
    void StartsOwningRoutines(Component* c);
    void OnHierarchyActivated(GameObject* go);
    void OnHierarchyDeactivated(GameObject* go);
    template <class Fn>
    void ForChildrenAsTheyAre(GameObject* go, Fn&& fn);
    // Called before anything changes a children list or destroys an object: the walks under way stop
    // reading the lists they are in and go on through copies of what they had not reached yet.
    void BeforeChildrenChange() {
        if (walkTop_ && !walkTop_->copied) CopyWalkedChildren(walkTop_);
    }
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void DestroyTree(GameObject* go);

    void AdvanceClock();
    void RunStarts();
    void RunList(ListId id, void (Component::*call)(), const char* what);
    void Compact(ListId id);
    void RunServices(FramePhase phase);
    void RunDestruction();
    void Pace();

    WorldSettings settings_;
    World* previous_;
    Clock clock_;
    InputState input_;
    RoutineScheduler routines_;
    std::vector<Transform*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    CallbackList lists_[kListCount];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<WorldService*> serviceOrder_;
    // ForChildrenAsTheyAre's place in a children list, one per level of the walk, on the stack of the
    // call. A level reads the live list while nothing changes (no copy per object walked); once copied,
    // it reads its copy in walkCopies_, where the copies of inner levels lie above those of outer ones.
    struct WalkLevel {
        const std::vector<Transform*>* children;
        size_t next;      // the next child to visit in *children
        size_t copyFrom;  // where the level's copy starts in walkCopies_, once copied
        bool copied;      // outer levels of a copied one are copied too
        WalkLevel* outer;
    };
    void CopyWalkedChildren(WalkLevel* level);
    WalkLevel* walkTop_ = nullptr;  // the innermost level under way
    std::vector<Ref<Transform>> walkCopies_;
    bool quitRequested_ = false;
    double lastWallTime_ = -1;
    double nextFrameDeadline_ = -1;
};

// Shorthands for the current world.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
