/*
 * Keeps the state of one finger on the stick and derives a direction, a speed rate and a knob
 * position from its offset to the centre. TouchStart sets the flags, TouchMove can only raise
 * them, and TouchEnd clears them before handing the object to TouchStack.
 */
#include "services/joystick_touch.h"

#include <algorithm>

#include "services/touch_stack.h"

namespace Scripts {

JoyStickTouch::JoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                             engine::Vector2 center)
    : movingRadius_(movingRadius),
      invaildRadius_(invaildRadius * 0.5f),
      center_(center),
      touchRect_(touchRect) {}

bool JoyStickTouch::IsInvaildRange(engine::Vector2 start, engine::Vector2 current) const {
    return engine::Vector2::Distance(start, current) < invaildRadius_;
}

// Only the distance is capped; the offset keeps its full length, since its users normalize it.
// With a moving radius of 100, a finger 50 away gives a rate of 0.5 and one 150 away gives 1.
void JoyStickTouch::RefreshOffsetPos(engine::Vector2 pos) {
    offsetPos_ = pos - center_;
    float d = std::min(engine::Vector2::Distance(center_, pos), movingRadius_);
    stickOffsetDistance_ = d;
    // A stick drawn without width has no radius to measure against.
    speedRate_ = movingRadius_ > 0 ? d / movingRadius_ : 0.0f;
}

engine::Vector2 JoyStickTouch::TouchStart(engine::Vector2 pos) {
    if (!touchRect_.Contains(pos)) {
        set_IsFirstTouchInRange(false);
        set_IsCanDrag(false);
        set_IsCanFollow(false);
        return center_;
    }
    set_IsFirstTouchInRange(true);
    // The offset and speed rate are left as they were here; with IsCanDrag false, JoyStick does
    // not send them.
    if (IsInvaildRange(center_, pos)) {
        set_IsCanDrag(false);
        set_IsCanFollow(true);
    } else {
        set_IsCanDrag(true);
        set_IsCanFollow(true);
        RefreshOffsetPos(pos);
    }
    return pos;
}

engine::Vector2 JoyStickTouch::TouchMove(engine::Vector2 pos) {
    if (touchRect_.Contains(pos)) set_IsCanFollow(true);
    if (!IsInvaildRange(center_, pos)) set_IsCanDrag(true);
    RefreshOffsetPos(pos);
    movingPos_ = center_ + offsetPos_.normalized() * stickOffsetDistance_;
    return movingPos_;
}

void JoyStickTouch::TouchEnd(engine::Vector2 pos) {
    offsetPos_ = {0, 0};
    set_IsCanFollow(false);
    set_IsFirstTouchInRange(false);
    set_IsCanDrag(false);
    // Comes last, so the stack receives an object already cleared; shared_from_this needs a
    // shared_ptr owner.
    TouchStack::Recycle(shared_from_this());
}

}  // namespace Scripts
