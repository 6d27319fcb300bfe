// Stage: the UI's part of the frame loop, one per world (a WorldService).
//
//   input phase    reads the touches (or, with no finger down, the mouse) and sends touch begin, move,
//                  end and click to the topmost touchable object under each finger
//   async phase    calls back the UI's waits on engine operations (a loader's file read)
//   tweens phase   advances the transitions being played
//
// Stage coordinates are screen pixels with the origin at the top-left and y downwards (the engine's
// screen has y upwards).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "ui/ui_object.h"

namespace ui {

class UiRoot;
class Transition;

class Stage : public engine::WorldService {
public:
    explicit Stage(engine::World& world);
    ~Stage() override;

    // The current world's stage.
    static Stage& inst();

    UiRoot& root() { return *root_; }
    void OnPhase(engine::FramePhase phase) override;

    // Screen pixels (y up) to stage coordinates (y down) and back.
    engine::Vector2 ScreenToStage(engine::Vector2 screenPoint) const;
    engine::Vector2 StageToScreen(engine::Vector2 stagePoint) const;

    // The topmost visible, touchable object at a stage point, or null.
    UiObject* HitTest(engine::Vector2 stagePoint) const;
    // Some finger on the screen (or the mouse, when no finger is down) is over a UI object.
    bool isTouchOnUI() const;
    // This finger (-1: the mouse) is over a UI object.
    bool IsTouchOnUI(int touchId) const;
    // This frame's stage position of a finger (-1: the mouse); the last pointer position when the
    // finger is not down.
    engine::Vector2 GetTouchPosition(int touchId) const;
    int touchCount() const { return static_cast<int>(fingers_.size()); }

    // Sorting value for panels placed in the 3D scene; kept for them, nothing else reads it.
    void SortWorldSpacePanelsByZOrder(int panelSortingOrder) { worldSpaceSortingOrder_ = panelSortingOrder; }
    int worldSpacePanelSortingOrder() const { return worldSpaceSortingOrder_; }

    // Transitions being played; a transition adds itself when played.
    void AddPlayingTransition(const std::shared_ptr<Transition>& transition);
    // Calls `done` in the async phase of the first frame in which the operation is done.
    void WhenDone(std::shared_ptr<engine::AsyncOperation> operation, std::function<void()> done);

private:
    struct Press {
        std::weak_ptr<UiObject> target;
        engine::Vector2 last;
    };
    void ReadInput();
    void PointerBegan(int touchId, engine::Vector2 pos);
    void PointerMoved(int touchId, engine::Vector2 pos);
    void PointerEnded(int touchId, engine::Vector2 pos, bool canceled);
    void AdvanceTransitions(float dt);
    void PollWaits();

    engine::World& world_;
    std::shared_ptr<UiRoot> root_;
    int screenWidth_, screenHeight_;
    std::map<int, Press> presses_;            // fingers that began on a UI object
    std::map<int, engine::Vector2> fingers_;  // this frame's finger positions, stage coordinates
    engine::Vector2 lastPointer_;
    bool mouseDown_ = false;
    int worldSpaceSortingOrder_ = 0;
    std::vector<std::weak_ptr<Transition>> playing_;
    struct Wait {
        std::shared_ptr<engine::AsyncOperation> operation;
        std::function<void()> done;
    };
    std::vector<Wait> waits_;
};

}  // namespace ui
