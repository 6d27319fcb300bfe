/*
 * Drives the UI from the frame phases. A press remembers the object hit when the finger went down,
 * and later moves and the end go to that object wherever the finger is by then. Each event reaches
 * the target's own handler first and then the listeners up its parents. Presses last across
 * frames, while finger positions are rebuilt in each input phase. Press targets and playing
 * transitions are held weakly and checked before use; waits own their operation until it is done.
 */
#include "ui/stage.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/ui_root.h"
#include "ui/transition.h"

namespace ui {
namespace {

// Sends an event from the object the finger hit up through its parents, until a handler stops it. The
// chain is held for the whole dispatch, so a handler may dispose any of it.
void Bubble(UiObject* initiator, EventListener UiObject::*listener, const InputInfo& input) {
    std::vector<std::shared_ptr<UiObject>> chain;
    // The path is fixed before any handler runs, so changing parents in a handler does not
    // redirect the event. An object without a shared owner is left out, but the walk goes on to
    // its parents.
    for (UiObject* o = initiator; o; o = o->parent())
        if (std::shared_ptr<UiObject> held = o->weak_from_this().lock()) chain.push_back(std::move(held));
    EventContext context;
    context.initiator = initiator;
    context.inputEvent = input;
    for (auto& o : chain) {
        // Disposed by an earlier handler: it gets no event, though its parents still do.
        if (o->isDisposed()) continue;
        context.sender = o.get();
        ((*o).*listener).Call(context);
        if (context.isPropagationStopped()) break;
    }
}

bool IsInside(const UiObject* object, const UiObject* container) {
    for (const UiObject* o = object; o; o = o->parent())
        if (o == container) return true;
    return false;
}

}  // namespace

Stage::Stage(engine::World& world)
    : world_(world),
      screenWidth_(world.settings().screenWidth),
      screenHeight_(world.settings().screenHeight) {
    root_ = std::make_shared<UiRoot>(screenWidth_, screenHeight_);
}

Stage::~Stage() {
    root_->Dispose();
}

Stage& Stage::inst() {
    return engine::World::Require().Service<Stage>();
}

void Stage::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Input) {
        const engine::WorldSettings& s = world_.settings();
        // The size is compared before input is read, because the y flip and the hit tests below
        // depend on it.
        if (s.screenWidth != screenWidth_ || s.screenHeight != screenHeight_) {
            screenWidth_ = s.screenWidth;
            screenHeight_ = s.screenHeight;
            root_->ApplyScreenSize(screenWidth_, screenHeight_);
        }
        ReadInput();
    } else if (phase == engine::FramePhase::AsyncPoll) {
        PollWaits();
    } else if (phase == engine::FramePhase::Tweens) {
        AdvanceTransitions(world_.clock().deltaTime);
    }
}

engine::Vector2 Stage::ScreenToStage(engine::Vector2 p) const {
    // With a height of 600, y 100 becomes 500 and 500 becomes 100, so the same formula serves both
    // directions.
    return {p.x, static_cast<float>(screenHeight_) - p.y};
}

engine::Vector2 Stage::StageToScreen(engine::Vector2 p) const {
    return {p.x, static_cast<float>(screenHeight_) - p.y};
}

UiObject* Stage::HitTest(engine::Vector2 stagePoint) const {
    return root_->HitTest(root_->ParentToLocal(stagePoint));
}

bool Stage::isTouchOnUI() const {
    for (const auto& [id, pos] : fingers_)
        if (HitTest(pos)) return true;
    return false;
}

bool Stage::IsTouchOnUI(int touchId) const {
    auto it = fingers_.find(touchId);
    return it != fingers_.end() && HitTest(it->second);
}

engine::Vector2 Stage::GetTouchPosition(int touchId) const {
    auto it = fingers_.find(touchId);
    return it != fingers_.end() ? it->second : lastPointer_;
}

void Stage::ReadInput() {
    engine::InputState& in = world_.input();
    // A finger that ends this frame is still entered below, so position queries can find it until
    // the next input phase.
    fingers_.clear();
    // Touches come first; the mouse only counts while no finger is down (the engine also mirrors the
    // first finger on the mouse, which must not press twice).
    std::vector<engine::Touch> touches = in.touches();
    // Ids are collected first because PointerEnded erases from presses_, which would break a loop
    // running over it.
    std::vector<int> gone;
    for (const auto& [id, press] : presses_) {
        // The mouse press (-1) counts as present only while there are no touches.
        bool present = id == -1 ? touches.empty()
                                : std::any_of(touches.begin(), touches.end(),
                                              [id = id](const engine::Touch& t) { return t.fingerId == id; });
        if (!present) gone.push_back(id);
    }
    // A finger gone without an end report (or the mouse, once a finger is down) ends without a click.
    for (int id : gone) PointerEnded(id, presses_[id].last, true);
    for (const engine::Touch& t : touches) {
        engine::Vector2 pos = ScreenToStage(t.position);
        fingers_[t.fingerId] = pos;
        lastPointer_ = pos;
        switch (t.phase) {
            case engine::TouchPhase::Began:
                PointerBegan(t.fingerId, pos);
                break;
            case engine::TouchPhase::Moved:
                PointerMoved(t.fingerId, pos);
                break;
            case engine::TouchPhase::Stationary:
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // Down and up within one frame reach us as an end only: it is still a tap.
                if (!presses_.count(t.fingerId)) PointerBegan(t.fingerId, ScreenToStage(t.rawPosition));
                PointerEnded(t.fingerId, pos, t.phase == engine::TouchPhase::Canceled);
                break;
        }
    }
    if (!touches.empty()) return;
    engine::Vector3 m = in.mousePosition();
    engine::Vector2 pos = ScreenToStage({m.x, m.y});
    // Press and release can both be reported in one frame; begin is then sent before end, so it
    // still makes a click.
    bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0), held = in.GetMouseButton(0);
    if (down || held || up) {
        fingers_[-1] = pos;
        lastPointer_ = pos;
    }
    if (down)
        PointerBegan(-1, pos);
    else if (held && presses_.count(-1) && !(presses_[-1].last == pos))
        PointerMoved(-1, pos);
    if (up && presses_.count(-1)) PointerEnded(-1, pos, false);
}

void Stage::PointerBegan(int touchId, engine::Vector2 pos) {
    UiObject* hit = HitTest(pos);
    std::shared_ptr<UiObject> target = hit ? hit->weak_from_this().lock() : nullptr;
    // A press that hits nothing is stored too, with an empty target. Sliding onto an object later
    // therefore starts nothing there, and the finger's end is not taken for a tap without a begin.
    presses_[touchId] = {target, pos};
    if (!target) return;
    InputInfo input{touchId, pos};
    target->HandleTouchBegin(input);
    Bubble(target.get(), &UiObject::onTouchBegin, input);
}

void Stage::PointerMoved(int touchId, engine::Vector2 pos) {
    auto it = presses_.find(touchId);
    if (it == presses_.end()) return;
    // Kept current even when the target is gone, since the mouse compares against it and a
    // vanished finger ends at this position.
    it->second.last = pos;
    std::shared_ptr<UiObject> target = it->second.target.lock();
    if (!target || target->isDisposed()) return;
    InputInfo input{touchId, pos};
    target->HandleTouchMove(input);
    Bubble(target.get(), &UiObject::onTouchMove, input);
}

void Stage::PointerEnded(int touchId, engine::Vector2 pos, bool canceled) {
    auto it = presses_.find(touchId);
    if (it == presses_.end()) return;
    std::shared_ptr<UiObject> target = it->second.target.lock();
    // The press is over before any handler runs, and the iterator is not needed after this point.
    presses_.erase(it);
    if (!target || target->isDisposed()) return;
    InputInfo input{touchId, pos};
    target->HandleTouchEnd(input);
    Bubble(target.get(), &UiObject::onTouchEnd, input);
    // Checked again because the touch end handlers may have disposed the target.
    if (canceled || target->isDisposed()) return;
    // A click: the finger came up over the object it went down on.
    if (IsInside(HitTest(pos), target.get())) {
        target->HandleClick(input);
        Bubble(target.get(), &UiObject::onClick, input);
    }
}

void Stage::AddPlayingTransition(const std::shared_ptr<Transition>& transition) {
    // A transition replayed while playing is already listed; a second entry would advance it twice
    // per frame.
    for (auto& w : playing_)
        if (w.lock() == transition) return;
    playing_.push_back(transition);
}

void Stage::AdvanceTransitions(float dt) {
    // Works on a copy, since a completion callback may play another transition and grow playing_.
    // One added that way is first advanced in the next pass.
    std::vector<std::weak_ptr<Transition>> now = playing_;
    for (auto& w : now) {
        std::shared_ptr<Transition> t = w.lock();
        if (t && t->Advance(dt)) continue;
        // For an expired entry t is null, so this drops all expired entries at once.
        std::erase_if(playing_, [&](const std::weak_ptr<Transition>& p) { return p.lock() == t; });
    }
}

void Stage::WhenDone(std::shared_ptr<engine::AsyncOperation> operation, std::function<void()> done) {
    // With a null operation or an empty callback nothing is registered, and `done` is not called.
    if (operation && done) waits_.push_back({std::move(operation), std::move(done)});
}

void Stage::PollWaits() {
    // Finished waits are moved out before any callback runs, so a callback can call WhenDone
    // without disturbing the loop over waits_; its new wait is first checked in the next async
    // phase.
    std::vector<Wait> ready;
    for (auto it = waits_.begin(); it != waits_.end();) {
        if (it->operation->isDone()) {
            ready.push_back(std::move(*it));
            it = waits_.erase(it);
        } else {
            ++it;
        }
    }
    for (Wait& w : ready) {
        // A standard exception from one callback is logged and the remaining ones still run.
        try {
            w.done();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("UI wait handler failed: ") + e.what());
        }
    }
}

}  // namespace ui
