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
      _BgNode(std::move(bg)),
      _StickNode(std::move(stick)),
      _PlayerInput(input),
      _MouseLookX(mouseLookX),
      _MouseLookY(mouseLookY) {
    const engine::Vector2 bgSize = _BgNode ? _BgNode->size() : engine::Vector2();
    const engine::Vector2 knobSize = _StickNode ? _StickNode->size() : engine::Vector2();
    if (MovingRadius == 0) MovingRadius = bgSize.x * 0.5f;
    if (InvaildRadius == 0) InvaildRadius = knobSize.x * 0.5f;
    const engine::Vector2 bgPos = _BgNode ? RootPosition(*_BgNode) : engine::Vector2();
    _TouchRect = {bgPos.x, bgPos.y, bgSize.x + knobSize.x * 0.5f, bgSize.y + knobSize.y * 0.5f};
    _Center = bgPos + bgSize * 0.5f;
    StickDefaultPos = _StickNode ? RootPosition(*_StickNode) : engine::Vector2();
    _CurrentJoyStickTouch = TouchStack::CreateJoyStickTouch(_TouchRect, MovingRadius, InvaildRadius, _Center);
}

IJoyStickInput* JoyStick::PlayerInput() const {
    return dynamic_cast<IJoyStickInput*>(_PlayerInput.get());
}

void JoyStick::OnUpdate() {
    _GetTouchInput();
    if (_RightFingerId != -1) _LookAround();
}

void JoyStick::MoveKnob(engine::Vector2 rootPos) {
    if (!_StickNode) return;
    engine::Vector2 p = rootPos;
    if (ui::UiObject* parent = _StickNode->parent())
        p = parent->GlobalToLocal(ui::UiRoot::inst().LocalToGlobal(rootPos));
    _StickNode->SetXY(p.x, p.y);
}

void JoyStick::Apply() {
    IJoyStickInput* input = PlayerInput();
    if (!input) return;
    engine::Vector2 dir = _CurrentJoyStickTouch->Dir();
    input->SetDirection({dir.x, 0.0f, -dir.y});  // up on the screen is forward
    input->SetSpeedRate(_CurrentJoyStickTouch->SpeedRate());
}

void JoyStick::ClearInput() {
    if (IJoyStickInput* input = PlayerInput()) {
        input->SetDirection({0, 0, 0});
        input->SetSpeedRate(0.0f);
    }
}

void JoyStick::_GetTouchInput() {
    if (!_CurrentJoyStickTouch) return;
    ui::Stage& stage = ui::Stage::inst();
    ui::UiRoot& root = ui::UiRoot::inst();
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        const engine::Vector2 pos = root.GlobalToLocal(stage.GetTouchPosition(t.fingerId));
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (_TouchRect.Contains(pos) && _LeftFingerId == -1) {
                    _LeftFingerId = t.fingerId;
                    StartPos = _CurrentJoyStickTouch->TouchStart(pos);
                    if (_CurrentJoyStickTouch->IsCanFollow()) MoveKnob(StartPos);
                    if (_CurrentJoyStickTouch->IsCanDrag()) Apply();
                } else if (!stage.IsTouchOnUI(t.fingerId) && _RightFingerId == -1) {
                    _RightFingerId = t.fingerId;
                }
                break;
            case engine::TouchPhase::Moved:
                if (t.fingerId == _RightFingerId) {
                    _LookAtInput = t.deltaPosition * CameraSensitivity * engine::Time::deltaTime();
                } else if (t.fingerId == _LeftFingerId) {
                    MovingPos = _CurrentJoyStickTouch->TouchMove(pos);
                    if (_CurrentJoyStickTouch->IsCanFollow()) MoveKnob(MovingPos);
                    if (_CurrentJoyStickTouch->IsCanDrag()) Apply();
                }
                break;
            case engine::TouchPhase::Stationary:
                if (t.fingerId == _RightFingerId) _LookAtInput = {0, 0};
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (t.fingerId == _LeftFingerId) {
                    _LeftFingerId = -1;
                    _CurrentJoyStickTouch->TouchEnd(pos);
                    ClearInput();
                    MoveKnob(StickDefaultPos);
                } else if (t.fingerId == _RightFingerId) {
                    _RightFingerId = -1;
                }
                break;
        }
    }
}

void JoyStick::_LookAround() {
    const float dt = engine::Time::deltaTime();
    const float target = engine::mathf::Clamp(_rotationX - _LookAtInput.y * CameraSensitivity, -45.0f, 45.0f);
    _rotationX = engine::mathf::SmoothStep(_rotationX, target, dt * 3.0f);
    if (engine::Component* pitch = _MouseLookY.get()) {
        engine::Transform* tf = pitch->transform();
        tf->set_localEulerAngles({_rotationX, tf->localEulerAngles().y, 0.0f});
    }
    _rotationY =
        engine::mathf::SmoothStep(_rotationY, _rotationY + _LookAtInput.x * CameraSensitivity, dt * 5.0f);
    if (engine::Component* yaw = _MouseLookX.get()) {
        engine::Transform* tf = yaw->transform();
        tf->set_localEulerAngles({tf->localEulerAngles().x, _rotationY, 0.0f});
    }
}

}  // namespace Scripts
