/*
 * Runs a world of game objects: it creates them, drives their components' lifecycle calls and
 * destroys them. Step is one frame, going through the clock, starts, fixed steps, updates,
 * services, routines and finally the queued destruction. A component becomes live in Activate,
 * waits in startQueue_ for its Start, and only then enters the callback lists that RunList goes
 * through. Component code may create, disable or destroy things during almost any call, so loops
 * here use indexes, weak Refs, copies or holes in place of plain iteration. Exceptions from
 * component calls are logged and the frame continues.
 */
#include "engine/world.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/log.h"
#include "engine/trace.h"
#include "engine/transform.h"

namespace engine {
namespace {

// The trace's names of the service phases, in FramePhase order.
constexpr const char* kPhaseNames[] = {"Input", "FixedStep", "AsyncPoll", "Tweens", "Animators", "Draw", "EndOfFrame"};

// The world that the free functions at the end act on. Each world remembers the one before it, so
// worlds can nest.
World* gCurrent = nullptr;

// Counted from an arbitrary start, so only differences between two readings mean something. It is
// a steady clock, which setting the system time does not disturb.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ReportException(const Component* c, const char* call, const char* what) {
    Log::Exception(std::string(c->TypeName()) + "." + call + " on '" + c->name() + "': " + what);
}

// Calls one lifecycle method; an exception is logged against the component and the frame goes on.
template <class Fn>
void Guarded(Component* c, const char* call, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(c, call, e.what());
    } catch (...) {
        ReportException(c, call, "unknown exception");
    }
}

}  // namespace

World::World(WorldSettings settings) : settings_(settings), previous_(gCurrent) {
    gCurrent = this;
}

// Every component hears OnApplicationQuit while the scene is still whole; then the objects go,
// then routines and services. Services outlast the objects so that OnDestroy can still reach them.
// The loop reads roots_ afresh each time, which also covers objects created by an OnDestroy.
World::~World() {
    for (Transform* root : std::vector<Transform*>(roots_))
        if (root) {
            for (size_t i = 0; i < root->gameObject()->componentCount(); ++i) {
                Component* c = root->gameObject()->componentAt(i);
                Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
            }
        }
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
    routines_.StopAll();
    serviceOrder_.clear();
    services_.clear();
    // A world created later may be the current one by now, and is then left in place.
    if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() {
    return gCurrent;
}

// For callers that cannot go on without a world: with none, this ends the process instead of
// returning.
World& World::Require() {
    if (!gCurrent) {
        Log::Error("No world is running");
        std::terminate();
    }
    return *gCurrent;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    // The object's place in objects_, kept up to date so that DestroyTree can remove it without a
    // search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    roots_.push_back(nullptr);  // the transform takes this place below
    auto transform = std::make_unique<Transform>();
    Transform* t = transform.get();
    roots_.back() = t;
    go->Attach(std::move(transform));
    if (parent) t->SetParent(parent, false);
    return go;
}

void World::SetScreenSize(int width, int height) {
    settings_.screenWidth = width;
    settings_.screenHeight = height;
}

// ---- lifecycle --------------------------------------------------------------------------------------

void World::OnAttached(Component* c) {
    if (!TakesLifecycleCalls(c)) return;
    // Counted even when the object is inactive, because the activation walk skips children whose
    // count is zero and would otherwise never reach this component.
    c->gameObject_->transform_->CountWalked(1);
    if (c->gameObject_->activeInHierarchy() && !c->gameObject_->destroyPending_) Activate(c);
}

void World::StartsOwningRoutines(Component* c) {
    if (c->ownsRoutines_) return;
    // Read before the flag changes, so a component that was already being counted is not counted
    // twice.
    const bool walked = Walked(c);
    c->ownsRoutines_ = true;
    if (!walked) c->gameObject_->transform_->CountWalked(1);
}

// Brings a component as far as its state allows, and may be called repeatedly. Awake happens once,
// even for a disabled component; OnEnable follows if it is enabled and not yet live.
void World::Activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
        // Awake may have disabled, destroyed or deactivated it.
        if (c->destroyPending_ || !c->gameObject_->activeInHierarchy()) return;
    }
    if (!c->enabled_ || c->live_) return;
    // Set before the call so that an OnEnable which disables its own component goes through
    // Deactivate properly; the check afterwards notices that.
    c->live_ = true;
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->live_) return;
    // A component that has had its Start goes straight back to the lists. A new one waits for
    // RunStarts, so it gets no Update before its Start; the flag stops a second entry if it is
    // switched off and on meanwhile.
    if (c->started_) {
        Enlist(c);
    } else if (!c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void World::Deactivate(Component* c) {
    if (!c->live_) return;
    // Cleared first, so that an OnDisable which disables or destroys the component does not get
    // called again.
    c->live_ = false;
    Delist(c);
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// Adds the component to the list of each callback it has. The masks must stand in ListId order. An
// index of zero or more means already listed, which makes a repeated call harmless.
void World::Enlist(Component* c) {
    static const uint32_t kMasks[kListCount] = {kCallUpdate, kCallLateUpdate, kCallFixedUpdate, kCallGUI};
    if (!(c->callbacks_ & kCallAll)) return;  // transforms and other passive components
    for (int id = 0; id < kListCount; ++id) {
        if (!(c->callbacks_ & kMasks[id]) || c->listIndex_[id] >= 0) continue;
        c->listIndex_[id] = static_cast<int32_t>(lists_[id].items.size());
        lists_[id].items.push_back(c);
    }
}

// The AND of the four indexes is negative only when all of them are: -1, -1, -1, -1 gives -1 and
// returns, while -1, 3, -1, -1 gives 3 and goes on.
void World::Delist(Component* c) {
    // Every index negative (the usual case for passive components): in no list.
    if ((c->listIndex_[0] & c->listIndex_[1] & c->listIndex_[2] & c->listIndex_[3]) < 0) return;
    for (int id = 0; id < kListCount; ++id) {
        if (c->listIndex_[id] < 0) continue;
        // Leaves a hole instead of erasing, since RunList may be in the middle of this list and
        // the other components' indexes must stay right. Compact closes it later.
        lists_[id].items[c->listIndex_[id]] = nullptr;
        lists_[id].holes = true;
        c->listIndex_[id] = -1;
    }
}

// The children as they were when the walk reached them (a component's OnEnable or OnDisable may move
// or destroy them), those with something to walk below them. Until something changes a children list,
// the list itself is what it was.
template <class Fn>
void World::ForChildrenAsTheyAre(GameObject* go, Fn&& fn) {
    const std::vector<Transform*>& children = go->transform_->children_;
    if (children.empty()) return;
    // Lives on the call stack and links to the level around it, so CopyWalkedChildren can find all
    // walks in progress from walkTop_.
    WalkLevel level{&children, 0, 0, false, walkTop_};
    walkTop_ = &level;
    struct Leave {
        World& w;
        WalkLevel& level;
        ~Leave() { w.walkTop_ = level.outer; }
    } leave{*this, level};
    // Once copied, `children` may be gone.
    while (!level.copied && level.next < children.size()) {
        // The position moves on before the call, so a copy made during it starts with the next
        // child. If A's call changes the list A, B, C, the copy holds B and C.
        Transform* child = children[level.next++];
        if (child->walkedComponents_) fn(child->gameObject());
    }
    if (!level.copied) return;
    // Fixed before the loop, because deeper walks put their own copies above this one and remove
    // them again. Entries are read by index since that growth may move the array; a child
    // destroyed meanwhile reads as null.
    const size_t to = walkCopies_.size();
    for (size_t i = level.copyFrom; i < to; ++i)
        if (Transform* child = walkCopies_[i].get(); child && child->walkedComponents_) fn(child->gameObject());
    walkCopies_.resize(level.copyFrom);
}

// Saves the unvisited children of each walk in progress before a children list changes. A level
// that is already copied ends the recursion, as the levels around it were copied before it.
void World::CopyWalkedChildren(WalkLevel* level) {
    // Outer levels first, so each level's copy is dropped before those of the levels around it.
    if (!level || level->copied) return;
    CopyWalkedChildren(level->outer);
    level->copyFrom = walkCopies_.size();
    walkCopies_.insert(walkCopies_.end(), level->children->begin() + static_cast<long>(level->next),
                       level->children->end());
    level->copied = true;
}

void World::OnHierarchyActivated(GameObject* go) {
    // Objects below an inactive child stay inactive.
    if (!go->activeSelf_) return;
    // Turns null when the object is destroyed, which is the only way to know after a callback
    // whether go may still be touched.
    const Ref<GameObject> self = go;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyPending_ || !TakesLifecycleCalls(c)) continue;
        Activate(c);
        if (!self) return;  // Awake or OnEnable destroyed the object, and the walk below it with it
    }
    ForChildrenAsTheyAre(go, [this](GameObject* child) { OnHierarchyActivated(child); });
}

// Unlike activation this does not look at activeSelf_: components below an inactive child are not
// live, so Deactivate passes over them.
void World::OnHierarchyDeactivated(GameObject* go) {
    const Ref<GameObject> self = go;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // Read first: OnDisable may destroy the component (its routines stop with it), and an inactive
        // object starts none.
        const bool ownsRoutines = c->ownsRoutines_;
        if (TakesLifecycleCalls(c)) {
            Deactivate(c);
            if (!self) return;  // OnDisable destroyed the object, and the walk below it with it
        }
        if (ownsRoutines) routines_.StopOwnedBy(c);
    }
    ForChildrenAsTheyAre(go, [this](GameObject* child) { OnHierarchyDeactivated(child); });
}

// ---- destruction ------------------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    // Destruction normally waits for RunDestruction at the end of the frame, so the object keeps
    // getting its calls until then. The pending flag keeps a second call from queueing it again.
    if (!object) return;
    if (delay > 0) {
        // The delay runs on scaled time: with a time scale of 0.5, a delay of 2 takes 4 unscaled
        // seconds. The object is not marked as pending until it falls due.
        delayedDestroy_.push_back({Ref<Object>(object), clock_.time + delay});
        return;
    }
    if (GameObject* go = object->AsGameObject()) {
        if (go->destroyPending_) return;
        go->destroyPending_ = true;
    } else if (Component* c = object->AsComponent()) {
        if (c->gameObject_ && c == c->gameObject_->transform_) {
            Log::Error("Destroy: a Transform cannot be destroyed; destroy its object '" + c->name() +
                       "' instead");
            return;
        }
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(object));
}

// Runs the whole destruction before returning. An entry still waiting in destroyQueue_ then reads
// as null and is skipped.
void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (GameObject* go = object->AsGameObject()) {
        DestroyNow(go);
    } else if (Component* c = object->AsComponent()) {
        if (c->gameObject_ && c == c->gameObject_->transform_) {
            Log::Error("DestroyImmediate: a Transform cannot be destroyed; destroy its object instead");
            return;
        }
        DestroyNow(c);
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only a root object survives on its own; a child goes with its root.
    object->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

// Only queues the roots, so they last until RunDestruction. Looking at roots is enough because
// DontDestroyOnLoad puts its mark on the root.
void World::ClearScene() {
    for (Transform* root : std::vector<Transform*>(roots_))
        if (!root->gameObject()->dontDestroyOnLoad_) Destroy(root->gameObject());
}

void World::DestroyNow(Component* c) {
    GameObject* go = c->gameObject_;
    c->destroyPending_ = true;
    Deactivate(c);
    StopRoutinesOf(c);
    // A component that never had its Awake gets no OnDestroy either.
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    StopRoutinesOf(c);  // OnDestroy may have started one
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->components_.end()) {
        // Uncounted while the component still exists, since Walked has to look at it.
        if (Walked(c)) go->transform_->CountWalked(-1);
        go->components_.erase(it);
        ++go->componentsVersion_;
    }
}

void World::DestroyNow(GameObject* go) {
    // First every component below goes quiet, then every component hears OnDestroy, then memory goes.
    std::vector<GameObject*> tree;
    // Lists the tree with parents ahead of their children. Children are pushed in reverse, so that
    // for A and B the order is the object, A, everything below A, then B.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        tree.push_back(g);
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroyPending_ = true;
            Deactivate(c);
            StopRoutinesOf(c);
        }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            StopRoutinesOf(c);
        }
    // Takes the whole subtree off the ancestors' count in one go; DestroyTree does not adjust it
    // object by object.
    if (Transform* parent = go->transform_->parent_) parent->CountWalked(-go->transform_->walkedComponents_);
    DestroyTree(go);
}

// Frees memory from the deepest objects upwards. Each call removes its object from its sibling
// list, which is what lets the loop over the children come to an end.
void World::DestroyTree(GameObject* go) {
    BeforeChildrenChange();
    while (!go->transform_->children_.empty()) DestroyTree(go->transform_->children_.back()->gameObject());
    for (auto& c : go->components_) {
        // OnDestroy calls elsewhere in the tree came after this component's own clean-up, so its
        // lists and routines are cleared once more before its memory goes.
        Delist(c.get());
        StopRoutinesOf(c.get());
    }
    // From the back: the last sibling is the one usually going (children and the world's teardown).
    auto& siblings = go->transform_->SiblingList();
    auto it = std::find(siblings.rbegin(), siblings.rend(), go->transform_);
    // Turns the reverse iterator into a forward one to the same element: base() alone points one
    // past it. For A, B, C with C found, it yields C and not the end.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    // Components go before the object, the transform last, so handles between them never dangle.
    while (go->components_.size() > 1) go->components_.pop_back();
    go->components_.clear();
    ++go->componentsVersion_;
    size_t index = go->worldIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Fills the gap with the last object instead of shifting the rest: removing index 1 of 4 moves
    // the object at 3 to 1 and renumbers it. The removed object itself dies at the end of the
    // function, when the array is in order again.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
}

void World::RunDestruction() {
    TraceSpan span("Destroy");
    for (size_t i = 0; i < delayedDestroy_.size();) {
        // The small allowance absorbs rounding in the summed clock, so an object due exactly now
        // does not wait another frame.
        if (clock_.time + 1e-9 >= delayedDestroy_[i].at) {
            Ref<Object> due = delayedDestroy_[i].object;
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            if (due) Destroy(due.get());
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Null if it has gone already, for example together with its parent earlier in this pass.
        Object* o = destroyQueue_[i].get();
        if (!o) continue;
        if (GameObject* go = o->AsGameObject()) {
            DestroyNow(go);
        } else if (Component* c = o->AsComponent()) {
            DestroyNow(c);
        }
    }
    destroyQueue_.clear();
}

// ---- the frame --------------------------------------------------------------------------------------

void World::AdvanceClock() {
    double step = settings_.frameStep;
    double wallNow = WallSeconds();
    if (settings_.paceToWallClock) {
        // The first paced frame has no earlier reading and takes the fixed step. After a stall the
        // step is capped: 2 seconds lost with a maximum of 0.1 moves the world on by 0.1.
        step = lastWallTime_ < 0 ? settings_.frameStep : wallNow - lastWallTime_;
        step = std::min<double>(step, clock_.maximumDeltaTime);
    }
    lastWallTime_ = wallNow;
    ++clock_.frame;
    clock_.unscaledDeltaTime = static_cast<float>(step);
    // With a step of 0.02 and a time scale of 0.5, scaled time moves by 0.01 while the unscaled
    // clocks move by the full 0.02.
    clock_.deltaTime = static_cast<float>(step * clock_.timeScale);
    clock_.unscaledTime += step;
    clock_.time += step * clock_.timeScale;
    clock_.realTime += step;
    routines_.SetClock({clock_.frame, clock_.time, clock_.unscaledTime});
}

void World::RunStarts() {
    TraceSpan span("Start");
    // The queue may grow during the pass, and components activated by a Start get theirs in this
    // same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        // One that was disabled before its turn is dropped here; its next activation queues it
        // again, because startQueued_ is already cleared.
        if (c->started_ || !c->live_ || c->destroyPending_) continue;
        c->started_ = true;
        Guarded(c, "Start", [c] { c->Start(); });
        if (c->live_ && !c->destroyPending_) Enlist(c);
    }
    startQueue_.clear();
}

void World::RunList(ListId id, void (Component::*call)(), const char* what) {
    TraceSpan span(what);
    auto& items = lists_[id].items;
    const size_t count = items.size();  // components enlisted during the pass run next frame
    // Entries keep their places during the pass: removal leaves a null and additions go to the
    // end. Compact may move them only after the loop.
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c) continue;
        try {
            (c->*call)();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }
    Compact(id);
}

// Closes the holes in order and renumbers what moves: A, null, B becomes A at 0 and B at 1.
void World::Compact(ListId id) {
    CallbackList& list = lists_[id];
    if (!list.holes) return;
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->listIndex_[id] = static_cast<int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

// Services run in the order of serviceOrder_. A standard exception from one is logged, and the
// others still get the phase.
void World::RunServices(FramePhase phase) {
    TraceSpan span(kPhaseNames[static_cast<int>(phase)]);
    for (size_t i = 0; i < serviceOrder_.size(); ++i) {
        try {
            serviceOrder_[i]->OnPhase(phase);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Engine service failed: ") + e.what());
        }
    }
}

void World::Step() {
    TraceSpan frame("Frame");
    World* saved = gCurrent;
    gCurrent = this;
    AdvanceClock();

    input_.BeginFrame(clock_.frame, clock_.unscaledDeltaTime);
    RunServices(FramePhase::Input);

    RunStarts();

    // Catches the fixed clock up with scaled time. At a fixed step of 0.02, a clock that goes from
    // 0 to 0.05 gives two steps and leaves 0.01 for later; a short frame may give none. The
    // allowance stops rounding from putting off a step that is due.
    while (clock_.fixedTime + clock_.fixedDeltaTime <= clock_.time + 1e-9) {
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        RunList(kFixedList, &Component::FixedUpdate, "FixedUpdate");
        RunServices(FramePhase::FixedStep);
        clock_.inFixedStep = false;
    }

    RunList(kUpdateList, &Component::Update, "Update");
    // Comes before the routines, so one waiting for a web request can see its result in the frame
    // that brought it.
    RunServices(FramePhase::AsyncPoll);
    {
        TraceSpan routines("Routines");
        routines_.Resume(false);
    }
    RunServices(FramePhase::Tweens);
    RunServices(FramePhase::Animators);
    RunList(kLateList, &Component::LateUpdate, "LateUpdate");
    RunList(kGuiList, &Component::OnGUI, "OnGUI");
    RunServices(FramePhase::Draw);
    {
        TraceSpan routines("Routines.EndOfFrame");
        routines_.Resume(true);
    }
    RunServices(FramePhase::EndOfFrame);
    // Comes last, so nothing in the frame's earlier phases loses an object that was merely queued
    // by Destroy.
    RunDestruction();

    if (settings_.paceToWallClock) Pace();
    gCurrent = saved ? saved : this;
}

void World::Pace() {
    int fps = targetFrameRate > 0 ? targetFrameRate : 60;
    double period = 1.0 / fps;
    double now = WallSeconds();
    // More than one period late, the schedule starts afresh from now, so a stall is not followed
    // by a burst of frames. At 60 frames per second, being 5 ms late just shortens the wait to
    // about 11.7 ms.
    if (nextFrameDeadline_ < 0 || now - nextFrameDeadline_ > period) nextFrameDeadline_ = now;
    nextFrameDeadline_ += period;
    double wait = nextFrameDeadline_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// A quit request takes effect between frames; the frame that made it runs to its end.
void World::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void World::RunSeconds(double seconds) {
    // Measured on the unscaled clock, so a time scale of 0 cannot keep it from ending. The
    // allowance avoids an extra frame when the summed steps fall a hair short of the target.
    double end = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < end && !quitRequested_) Step();
}

void World::SetPaused(bool paused) {
    ForEachObject([paused](GameObject* go) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->componentAt(i);
            Guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    });
}

// ---- lookups ----------------------------------------------------------------------------------------

void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    std::vector<Ref<Transform>> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        Ref<Transform> t = stack.back();
        stack.pop_back();
        if (!t) continue;
        fn(t->gameObject());
        if (!t) continue;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        // For "/A/B/C" the root name is A and the rest, B/C, is looked up below it. Several roots
        // may share the name, so one without an active match does not end the search.
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (Transform* root : roots_) {
            if (root->gameObject()->name() != rootName) continue;
            Transform* t = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* go) {
        // The walk cannot be stopped early, so the test on found is what keeps the first match.
        if (!found && go->name() == nameOrPath && go->activeInHierarchy()) found = go;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* go) {
        if (!found && go->tag() == tag && go->activeInHierarchy()) found = go;
    });
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> all;
    ForEachObject([&](GameObject* go) {
        if (go->tag() == tag && go->activeInHierarchy()) all.push_back(go);
    });
    return all;
}

// Like the two functions below, acts on the current world, and so ends the process when there is
// none.
void Destroy(Object* object, float delay) {
    World::Require().Destroy(object, delay);
}
void DestroyImmediate(Object* object) {
    World::Require().DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Require().DontDestroyOnLoad(object);
}

}  // namespace engine
