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

    engine::Vector2 Dir() const override { return _OffsetPos.normalized(); }
    float SpeedRate() const override { return _SpeedRate; }
    engine::Vector2 TouchStart(engine::Vector2 pos) override;
    engine::Vector2 TouchMove(engine::Vector2 pos) override;
    // Clears the offset and the flags (the speed rate keeps its last value) and goes back to TouchStack.
    void TouchEnd(engine::Vector2 pos) override;
    const char* TypeName() const override { return kTypeName; }

    engine::Rect touchRect() const { return _TouchRect; }
    engine::Vector2 center() const { return _Center; }
    float movingRadius() const { return _MovingRadius; }
    float invaildRadius() const { return _InvaildRadius; }

private:
    // Closer to `start` than the dead-zone radius.
    bool _IsInvaildRange(engine::Vector2 start, engine::Vector2 current) const;
    void _RefreshOffsetPos(engine::Vector2 pos);

    float _MovingRadius;
    float _InvaildRadius;
    float _StickOffsetDistance = 0.0f;
    engine::Vector2 _Center;
    engine::Vector2 _MovingPos;
    engine::Vector2 _OffsetPos;
    engine::Rect _TouchRect;
    float _SpeedRate = 0.0f;
};

}  // namespace Scripts
