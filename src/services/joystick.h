// JoyStick: the combat HUD's two-finger control. The left finger, on the virtual stick, moves the
// player (a direction and a speed rate); a right finger anywhere off the UI looks around (yaw on the
// body, pitch on the camera mount, pitch kept within -45..45 degrees).
//
//   IJoyStickInput   what receives the stick: the player's input component implements it
//   JoyStick         built by the HUD over its stick background and knob; OnUpdate() once per frame
//
// Positions are UI-root coordinates (origin top-left, y down): the background's top-left corner and
// size give the grab rectangle (enlarged by half the knob) and the centre; fingers come from the UI
// stage. The look delta is the finger's pixel delta scaled by CameraSensitivity when read and again
// when turned into angles. Main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "services/touch.h"
#include "ui/ui_image.h"
#include "ui/ui_object.h"

namespace Scripts {

class IJoyStickInput {
public:
    virtual ~IJoyStickInput() = default;
    // Move direction in the body's frame (x right, z forward).
    virtual void SetDirection(engine::Vector3 direction) = 0;
    virtual void SetSpeedRate(float speedRate) = 0;
};

class JoyStick {
public:
    // A radius of 0 takes half the background's width (moving) or half the knob's width (dead zone).
    // `input` is a component implementing IJoyStickInput, or null.
    JoyStick(std::shared_ptr<ui::UiObject> bg, std::shared_ptr<ui::UiImage> stick,
             engine::Component* mouseLookX, engine::Component* mouseLookY, engine::Component* input,
             float movingRadius, float invaildRadius);

    void OnUpdate();

    float DefaultCameraSensitivity = 20.0f;
    float CameraSensitivity = 10.0f;
    float MovingRadius;
    float InvaildRadius;
    engine::Vector2 StickDefaultPos;
    engine::Vector2 StartPos;
    engine::Vector2 MovingPos;

    engine::Rect touchRect() const { return touchRect_; }
    engine::Vector2 center() const { return center_; }
    const TouchPtr& touch() const { return currentJoyStickTouch_; }
    int leftFingerId() const { return leftFingerId_; }
    int rightFingerId() const { return rightFingerId_; }
    engine::Vector2 lookAtInput() const { return lookAtInput_; }
    float rotationX() const { return _rotationX; }
    float rotationY() const { return _rotationY; }

private:
    void GetTouchInput();
    void LookAround();
    void Apply();
    void ClearInput();
    // Moves the knob so its position reads `rootPos` in UI-root coordinates.
    void MoveKnob(engine::Vector2 rootPos);
    IJoyStickInput* PlayerInput() const;

    engine::Rect touchRect_;
    engine::Vector2 center_;
    std::shared_ptr<ui::UiObject> bgNode_;
    std::shared_ptr<ui::UiImage> stickNode_;
    TouchPtr currentJoyStickTouch_;
    engine::Ref<engine::Component> playerInput_;
    engine::Ref<engine::Component> mouseLookX_;
    engine::Ref<engine::Component> mouseLookY_;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    int leftFingerId_ = -1;
    int rightFingerId_ = -1;
    engine::Vector2 lookAtInput_;
};

}  // namespace Scripts
