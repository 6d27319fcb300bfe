// TouchStack: the static pool of the joystick's touch objects, one stack per kind.
//
// Every touch built is pushed onto its kind's stack at once, and pushed again each time it is recycled,
// so a stack holds every touch of its kind ever built, some of them more than once. Only the top is
// tried for reuse, and only a touch marked IsUseless is handed out again, so a touch in use is never
// handed out twice. A reused joystick touch keeps the rectangle, radii and centre it was built with.
// Main thread only; no locks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "services/touch.h"

namespace Scripts {

class TouchStack {
public:
    using Stack = std::vector<TouchPtr>;

    static TouchPtr CreateJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                        engine::Vector2 center);
    static TouchPtr CreateScreenTouch();
    // Marks the touch free and pushes it onto its kind's stack.
    static void Recycle(const TouchPtr& t);

    // The inner forms, on the stack the lookup found.
    static TouchPtr NewJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                     engine::Vector2 center, Stack& stack);
    static TouchPtr NewScreenTouch(Stack& stack);

    // The stack of a kind by full type name, or null.
    static const Stack* Find(const std::string& typeName);
    // Drops every pooled touch: a fresh start for a new match (and for tests).
    static void Clear();

private:
    static Stack* Lookup(const std::string& typeName);
    static std::map<std::string, Stack>& DictTouch();
    static inline Stack* currentStack_ = nullptr;
};

}  // namespace Scripts
