// Tweener: a tween of one to four numbers read and written through a getter and a setter.
//
//   Tweener::Getter / Setter    how the tween reads its start value and writes each new one
//   Tweener                     start -> end over the tween's time; SetRelative makes end an offset
//
// Values travel as engine::Vector4 whatever their size (a float uses x, a 2-D vector x and y ...), so one
// class serves floats, vectors, positions and scales. The start value is read once, when the tween starts
// (after its delay); each frame the setter gets start + (end - start) * eased progress. Incremental loops
// add (end - start) once per finished loop.
#pragma once

#include <functional>
#include <memory>

#include "engine/math.h"
#include "tween/tween.h"

namespace tween {

class Tweener : public Tween {
public:
    using Getter = std::function<engine::Vector4()>;
    using Setter = std::function<void(const engine::Vector4&)>;

    // `dimensions` (1 to 4) of the values are tweened; the rest pass through from the start value.
    Tweener(int dimensions, Getter getter, Setter setter, engine::Vector4 end, float duration);

    // On: the end value is an offset from the start value, added when the tween starts.
    Tweener& SetRelative(bool relative = true);
    // The object the getter and setter work on: once it is destroyed the tween stops quietly.
    Tweener& SetBound(const engine::Object* object);

    int dimensions() const { return dimensions_; }
    engine::Vector4 startValue() const { return start_; }
    engine::Vector4 endValue() const { return end_; }
    bool relative() const { return relative_; }

protected:
    void Startup() override;
    void Render(float fraction, int loop) override;
    bool BoundAlive() const override { return !hasBound_ || bound_.alive(); }

private:
    int dimensions_;
    Getter getter_;
    Setter setter_;
    engine::Vector4 start_;
    engine::Vector4 end_;
    bool relative_ = false;
    engine::Ref<engine::Object> bound_;
    bool hasBound_ = false;
};

using TweenerPtr = std::shared_ptr<Tweener>;

}  // namespace tween
