// Touch objects of the combat joystick: one finger's story from start to end, in UI coordinates.
//
//   ITouch       the interface the joystick works with: flags, direction, speed rate, start/move/end
//   TouchState   the flags every kind of touch keeps (IsUseless marks one lying free in TouchStack)
//
// Kinds: JoyStickTouch (the virtual stick, joystick_touch.h) and ScreenTouch (a free drag,
// screen_touch.h). Touches are shared objects handed out and taken back by TouchStack (touch_stack.h);
// TypeName() is the key of their kind's stack. Main thread only.
#pragma once

#include <memory>

#include "engine/math.h"

namespace Scripts {

class ITouch : public std::enable_shared_from_this<ITouch> {
public:
    virtual ~ITouch() = default;

    virtual bool IsUseless() const = 0;
    virtual void set_IsUseless(bool value) = 0;
    virtual int FingerId() const = 0;
    virtual void set_FingerId(int value) = 0;
    virtual bool IsFirstTouchInRange() const = 0;
    virtual void set_IsFirstTouchInRange(bool value) = 0;
    virtual bool IsCanDrag() const = 0;
    virtual void set_IsCanDrag(bool value) = 0;
    virtual bool IsCanFollow() const = 0;
    virtual void set_IsCanFollow(bool value) = 0;
    // Unit direction of the drag; (0, 0) when there is none.
    virtual engine::Vector2 Dir() const = 0;
    // How far the drag reaches, 0..1.
    virtual float SpeedRate() const = 0;

    virtual engine::Vector2 TouchStart(engine::Vector2 pos) = 0;
    virtual engine::Vector2 TouchMove(engine::Vector2 pos) = 0;
    virtual void TouchEnd(engine::Vector2 pos) = 0;

    // The kind's full type name ("Scripts.JoyStickTouch").
    virtual const char* TypeName() const = 0;
};

class TouchState : public ITouch {
public:
    bool IsUseless() const override { return isUseless_; }
    void set_IsUseless(bool value) override { isUseless_ = value; }
    int FingerId() const override { return fingerId_; }
    void set_FingerId(int value) override { fingerId_ = value; }
    bool IsFirstTouchInRange() const override { return isFirstTouchInRange_; }
    void set_IsFirstTouchInRange(bool value) override { isFirstTouchInRange_ = value; }
    bool IsCanDrag() const override { return isCanDrag_; }
    void set_IsCanDrag(bool value) override { isCanDrag_ = value; }
    bool IsCanFollow() const override { return isCanFollow_; }
    void set_IsCanFollow(bool value) override { isCanFollow_ = value; }

private:
    bool isUseless_ = false;
    int fingerId_ = 0;
    bool isFirstTouchInRange_ = false;
    bool isCanDrag_ = false;
    bool isCanFollow_ = false;
};

using TouchPtr = std::shared_ptr<ITouch>;

}  // namespace Scripts
