/*
 * Ending a drag passes a shared pointer to TouchStack::Recycle.
 */
#include "services/screen_touch.h"

#include "services/touch_stack.h"

namespace Scripts {

void ScreenTouch::TouchEnd(engine::Vector2 pos) {
    TouchStack::Recycle(shared_from_this());
}

}  // namespace Scripts
