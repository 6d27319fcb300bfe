/*
 * Turns the eased fraction from Tween into a value: Startup reads start_ and settles end_ once,
 * then Render blends the two and hands the result to the setter. Exceptions from the getter or
 * setter are logged here and do not reach the timeline, so the tween plays on.
 */
#include "tween/tweener.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace tween {

Tweener::Tweener(int dimensions, Getter getter, Setter setter, engine::Vector4 end, float duration)
    : Tween(duration, kDefaultEase),
      dimensions_(dimensions < 1 ? 1 : (dimensions > 4 ? 4 : dimensions)),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end) {}

Tweener& Tweener::SetRelative(bool relative) {
    // relative_ is used only in Startup, when end_ is settled, so a later change would have no
    // effect.
    if (started()) {
        engine::Log::Warning("Tweener.SetRelative: the tween has already started; nothing changes");
        return *this;
    }
    relative_ = relative;
    return *this;
}

Tweener& Tweener::SetBound(const engine::Object* object) {
    bound_ = engine::Ref<engine::Object>(object);
    hasBound_ = object != nullptr;
    return *this;
}

void Tweener::Startup() {
    if (getter_) {
        try {
            start_ = getter_();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("Tween getter failed: ") + e.what());
        } catch (...) {
            engine::Log::Exception("Tween getter failed: unknown exception");
        }
    }
    // An offset of 5 from a start of 10 makes end_ 15. This overwrites the offset, so it must
    // happen only once per tween.
    if (relative_) end_ = start_ + end_;
    // Components past the tweened ones keep the start value.
    if (dimensions_ < 4) end_.w = start_.w;
    if (dimensions_ < 3) end_.z = start_.z;
    if (dimensions_ < 2) end_.y = start_.y;
}

void Tweener::Render(float fraction, int loop) {
    if (!setter_) return;
    engine::Vector4 value;
    if (loopType() == LoopType::Incremental) {
        // Comes before the exact-end case because the finished loops must count: from 0 to 10,
        // loop 2 at fraction 0.5 gives 25, and loop 1 at fraction 1 gives 20, not end_.
        value = start_ + (end_ - start_) * (fraction + static_cast<float>(loop));
    } else if (fraction == 1.0f) {
        value = end_;  // exactly the end, not start + (end - start) rounded
    } else if (fraction == 0.0f) {
        value = start_;
    } else {
        value = start_ + (end_ - start_) * fraction;
    }
    try {
        setter_(value);
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("Tween setter failed: ") + e.what());
    } catch (...) {
        engine::Log::Exception("Tween setter failed: unknown exception");
    }
}

}  // namespace tween
