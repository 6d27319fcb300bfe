#include "services/joystick_touch.h"

#include <algorithm>

#include "services/touch_stack.h"

namespace Scripts {

JoyStickTouch::JoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                             engine::Vector2 center)
    : _MovingRadius(movingRadius),
      _InvaildRadius(invaildRadius * 0.5f),
      _Center(center),
      _TouchRect(touchRect) {}

bool JoyStickTouch::_IsInvaildRange(engine::Vector2 start, engine::Vector2 current) const {
    return engine::Vector2::Distance(start, current) < _InvaildRadius;
}

void JoyStickTouch::_RefreshOffsetPos(engine::Vector2 pos) {
    _OffsetPos = pos - _Center;
    float d = std::min(engine::Vector2::Distance(_Center, pos), _MovingRadius);
    _StickOffsetDistance = d;
    // A stick drawn without width has no radius to measure against.
    _SpeedRate = _MovingRadius > 0 ? d / _MovingRadius : 0.0f;
}

engine::Vector2 JoyStickTouch::TouchStart(engine::Vector2 pos) {
    if (!_TouchRect.Contains(pos)) {
        set_IsFirstTouchInRange(false);
        set_IsCanDrag(false);
        set_IsCanFollow(false);
        return _Center;
    }
    set_IsFirstTouchInRange(true);
    if (_IsInvaildRange(_Center, pos)) {
        set_IsCanDrag(false);
        set_IsCanFollow(true);
    } else {
        set_IsCanDrag(true);
        set_IsCanFollow(true);
        _RefreshOffsetPos(pos);
    }
    return pos;
}

engine::Vector2 JoyStickTouch::TouchMove(engine::Vector2 pos) {
    if (_TouchRect.Contains(pos)) set_IsCanFollow(true);
    if (!_IsInvaildRange(_Center, pos)) set_IsCanDrag(true);
    _RefreshOffsetPos(pos);
    _MovingPos = _Center + _OffsetPos.normalized() * _StickOffsetDistance;
    return _MovingPos;
}

void JoyStickTouch::TouchEnd(engine::Vector2 pos) {
    _OffsetPos = {0, 0};
    set_IsCanFollow(false);
    set_IsFirstTouchInRange(false);
    set_IsCanDrag(false);
    TouchStack::Recycle(shared_from_this());
}

}  // namespace Scripts
