// ScreenTouch: "Scripts.ScreenTouch", a free drag measured from where it started. Its speed rate is
// never set and reads 0.
#pragma once

#include "engine/math.h"
#include "services/touch.h"

namespace Scripts {

class ScreenTouch : public TouchState {
public:
    static constexpr const char* kTypeName = "Scripts.ScreenTouch";

    engine::Vector2 Dir() const override { return offsetPos_.normalized(); }
    float SpeedRate() const override { return speedRate_; }
    engine::Vector2 TouchStart(engine::Vector2 pos) override {
        StartPos = pos;
        return pos;
    }
    engine::Vector2 TouchMove(engine::Vector2 pos) override {
        offsetPos_ = pos - StartPos;
        return pos;
    }
    // Goes back to TouchStack.
    void TouchEnd(engine::Vector2 pos) override;
    const char* TypeName() const override { return kTypeName; }
    // A screen touch has no geometry to take.
    void Reset(float movingRadius, float invaildRadius, engine::Vector2 center) {}

    engine::Vector2 StartPos;

private:
    engine::Vector2 offsetPos_;
    float speedRate_ = 0.0f;
};

}  // namespace Scripts
