// JoyStickTouch: "Scripts.JoyStickTouch", the finger on the virtual stick.
//
// A touch that starts inside the stick's rectangle grabs the stick. Inside the dead zone around the
// centre (half the radius it was built with) the knob follows the finger but no direction is sent; once
// the finger has left the dead zone the stick drags — and keeps dragging, with a small speed rate, even
// back inside it. The speed rate is the finger's distance from the centre over the moving radius,
// capped at 1, and the knob stays within the moving radius of the centre.
#pragma once

#include "engine/math.h"
#include "services/touch.h"

namespace Scripts {

class JoyStickTouch : public TouchState {
public:
    static constexpr const char* kTypeName = "Scripts.JoyStickTouch";

    JoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius, engine::Vector2 center);

    engine::Vector2 Dir() const override { return offsetPos_.normalized(); }
    float SpeedRate() const override { return speedRate_; }
    engine::Vector2 TouchStart(engine::Vector2 pos) override;
    engine::Vector2 TouchMove(engine::Vector2 pos) override;
    // Clears the offset and the flags (the speed rate keeps its last value) and goes back to TouchStack.
    void TouchEnd(engine::Vector2 pos) override;
    const char* TypeName() const override { return kTypeName; }

    engine::Rect touchRect() const { return touchRect_; }
    engine::Vector2 center() const { return center_; }
    float movingRadius() const { return movingRadius_; }
    float invaildRadius() const { return invaildRadius_; }

private:
    // Closer to `start` than the dead-zone radius.
    bool IsInvaildRange(engine::Vector2 start, engine::Vector2 current) const;
    void RefreshOffsetPos(engine::Vector2 pos);

    float movingRadius_;
    float invaildRadius_;
    float stickOffsetDistance_ = 0.0f;
    engine::Vector2 center_;
    engine::Vector2 movingPos_;
    engine::Vector2 offsetPos_;
    engine::Rect touchRect_;
    float speedRate_ = 0.0f;
};

}  // namespace Scripts
