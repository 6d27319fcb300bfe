/*
 * Turns each frame's touches into movement for the player and rotation for two transforms. The
 * constructor measures the background and knob once and creates the touch object that does the
 * stick arithmetic. OnUpdate first sorts fingers by id, one for the stick and one for looking,
 * then applies the look. Stick results leave through IJoyStickInput, while the look delta waits in
 * lookAtInput_ for LookAround to read it.
 */
#include "services/joystick.h"

#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/mathf.h"
#include "engine/transform.h"
#include "services/touch_stack.h"
#include "ui/stage.h"
#include "ui/ui_root.h"

namespace Scripts {
namespace {

// An object's top-left corner in UI-root coordinates.
engine::Vector2 RootPosition(const ui::UiObject& o) {
    return ui::UiRoot::inst().GlobalToLocal(o.LocalToGlobal({0, 0}));
}

}  // namespace

JoyStick::JoyStick(std::shared_ptr<ui::UiObject> bg, std::shared_ptr<ui::UiImage> stick,
                   engine::Component* mouseLookX, engine::Component* mouseLookY, engine::Component* input,
                   float movingRadius, float invaildRadius)
    : MovingRadius(movingRadius),
      InvaildRadius(invaildRadius),
      bgNode_(std::move(bg)),
      stickNode_(std::move(stick)),
      playerInput_(input),
      mouseLookX_(mouseLookX),
      mouseLookY_(mouseLookY) {
    const engine::Vector2 bgSize = bgNode_ ? bgNode_->size() : engine::Vector2();
    const engine::Vector2 knobSize = stickNode_ ? stickNode_->size() : engine::Vector2();
    // Zero radii are resolved before the touch is created, so it is given real lengths. A
    // background 200 wide and a knob 80 wide give 100 and 40, and JoyStickTouch halves the second
    // into a dead zone of 20.
    if (MovingRadius == 0) MovingRadius = bgSize.x * 0.5f;
    if (InvaildRadius == 0) InvaildRadius = knobSize.x * 0.5f;
    const engine::Vector2 bgPos = bgNode_ ? RootPosition(*bgNode_) : engine::Vector2();
    // The half knob is added to width and height only, so the rectangle grows right and down while
    // center_ stays the background's middle. A 200 square background at (50, 400) with an 80
    // square knob gives a 240 square rectangle and the centre (150, 500).
    touchRect_ = {bgPos.x, bgPos.y, bgSize.x + knobSize.x * 0.5f, bgSize.y + knobSize.y * 0.5f};
    center_ = bgPos + bgSize * 0.5f;
    StickDefaultPos = stickNode_ ? RootPosition(*stickNode_) : engine::Vector2();
    currentJoyStickTouch_ = TouchStack::CreateJoyStickTouch(touchRect_, MovingRadius, InvaildRadius, center_);
}

// IJoyStickInput is unrelated to Component, so it takes a dynamic cast to cross over. The result
// is null for a null component or one without the interface, and both callers test for that.
IJoyStickInput* JoyStick::PlayerInput() const {
    return dynamic_cast<IJoyStickInput*>(playerInput_.get());
}

void JoyStick::OnUpdate() {
    GetTouchInput();
    if (rightFingerId_ != -1) LookAround();
}

void JoyStick::MoveKnob(engine::Vector2 rootPos) {
    if (!stickNode_) return;
    engine::Vector2 p = rootPos;
    // The knob is placed in its parent's space, hence the trip from root to global to parent.
    if (ui::UiObject* parent = stickNode_->parent())
        p = parent->GlobalToLocal(ui::UiRoot::inst().LocalToGlobal(rootPos));
    stickNode_->SetXY(p.x, p.y);
}

void JoyStick::Apply() {
    IJoyStickInput* input = PlayerInput();
    if (!input) return;
    engine::Vector2 dir = currentJoyStickTouch_->Dir();
    input->SetDirection({dir.x, 0.0f, -dir.y});  // up on the screen is forward
    input->SetSpeedRate(currentJoyStickTouch_->SpeedRate());
}

// Apply runs only on Began and Moved, so a release has to send the zeros itself.
void JoyStick::ClearInput() {
    if (IJoyStickInput* input = PlayerInput()) {
        input->SetDirection({0, 0, 0});
        input->SetSpeedRate(0.0f);
    }
}

void JoyStick::GetTouchInput() {
    if (!currentJoyStickTouch_) return;
    ui::Stage& stage = ui::Stage::inst();
    ui::UiRoot& root = ui::UiRoot::inst();
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        const engine::Vector2 pos = root.GlobalToLocal(stage.GetTouchPosition(t.fingerId));
        switch (t.phase) {
            case engine::TouchPhase::Began:
                // A finger's role is settled here and lasts until it lifts; a second finger on a
                // held stick falls through to the look test.
                if (touchRect_.Contains(pos) && leftFingerId_ == -1) {
                    leftFingerId_ = t.fingerId;
                    StartPos = currentJoyStickTouch_->TouchStart(pos);
                    if (currentJoyStickTouch_->IsCanFollow()) MoveKnob(StartPos);
                    if (currentJoyStickTouch_->IsCanDrag()) Apply();
                } else if (!stage.IsTouchOnUI(t.fingerId) && rightFingerId_ == -1) {
                    rightFingerId_ = t.fingerId;
                }
                break;
            case engine::TouchPhase::Moved:
                if (t.fingerId == rightFingerId_) {
                    lookAtInput_ = t.deltaPosition * CameraSensitivity * engine::Time::deltaTime();
                } else if (t.fingerId == leftFingerId_) {
                    MovingPos = currentJoyStickTouch_->TouchMove(pos);
                    if (currentJoyStickTouch_->IsCanFollow()) MoveKnob(MovingPos);
                    if (currentJoyStickTouch_->IsCanDrag()) Apply();
                }
                break;
            case engine::TouchPhase::Stationary:
                // The delta persists between frames, so a resting finger must zero it or the view
                // would keep turning.
                if (t.fingerId == rightFingerId_) lookAtInput_ = {0, 0};
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (t.fingerId == leftFingerId_) {
                    leftFingerId_ = -1;
                    currentJoyStickTouch_->TouchEnd(pos);
                    ClearInput();
                    MoveKnob(StickDefaultPos);
                } else if (t.fingerId == rightFingerId_) {
                    rightFingerId_ = -1;
                }
                break;
        }
    }
}

void JoyStick::LookAround() {
    const float dt = engine::Time::deltaTime();
    // The clamp acts on the target: from -43, a look of 4 degrees further down the range aims at
    // -45, not -47.
    const float target = engine::mathf::Clamp(_rotationX - lookAtInput_.y * CameraSensitivity, -45.0f, 45.0f);
    _rotationX = engine::mathf::SmoothStep(_rotationX, target, dt * 3.0f);
    if (engine::Component* pitch = mouseLookY_.get()) {
        engine::Transform* tf = pitch->transform();
        tf->set_localEulerAngles({_rotationX, tf->localEulerAngles().y, 0.0f});
    }
    _rotationY =
        engine::mathf::SmoothStep(_rotationY, _rotationY + lookAtInput_.x * CameraSensitivity, dt * 5.0f);
    if (engine::Component* yaw = mouseLookX_.get()) {
        engine::Transform* tf = yaw->transform();
        tf->set_localEulerAngles({tf->localEulerAngles().x, _rotationY, 0.0f});
    }
}

}  // namespace Scripts
