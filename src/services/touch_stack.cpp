/*
 * Hands out touches by taking a free one from the top of its kind's stack, or by building one when
 * the stack is empty or its top is in use. A create call finds the stack by type name and passes
 * it to the inner form, which reuses or builds. Recycle marks the touch free and pushes it back
 * for the next create.
 */
#include "services/touch_stack.h"

#include <memory>

#include "services/joystick_touch.h"
#include "services/screen_touch.h"

namespace Scripts {

// Both keys exist from the first use on, and the lookups use find and never add one, so a new kind
// must be listed here before it can be pooled.
std::map<std::string, TouchStack::Stack>& TouchStack::DictTouch() {
    static std::map<std::string, Stack> dict{{JoyStickTouch::kTypeName, {}}, {ScreenTouch::kTypeName, {}}};
    return dict;
}

TouchStack::Stack* TouchStack::Lookup(const std::string& typeName) {
    auto& dict = DictTouch();
    auto it = dict.find(typeName);
    currentStack_ = it == dict.end() ? nullptr : &it->second;
    return currentStack_;
}

const TouchStack::Stack* TouchStack::Find(const std::string& typeName) {
    auto& dict = DictTouch();
    auto it = dict.find(typeName);
    return it == dict.end() ? nullptr : &it->second;
}

TouchPtr TouchStack::CreateJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                         engine::Vector2 center) {
    Stack* stack = Lookup(JoyStickTouch::kTypeName);
    if (!stack) return nullptr;
    return NewJoyStickTouch(touchRect, movingRadius, invaildRadius, center, *stack);
}

TouchPtr TouchStack::NewJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                      engine::Vector2 center, Stack& stack) {
    TouchPtr t;
    if (!stack.empty() && stack.back()->IsUseless()) {
        // Only one entry is popped. After A is built and recycled the stack is [A, A]; reuse
        // leaves [A], now marked in use, so the next create builds B and leaves [A, B].
        t = stack.back();
        stack.pop_back();
    } else {
        t = std::make_shared<JoyStickTouch>(touchRect, movingRadius, invaildRadius, center);
        stack.push_back(t);
    }
    t->set_IsUseless(false);
    t->set_IsCanDrag(false);
    t->set_IsCanFollow(false);
    return t;
}

TouchPtr TouchStack::CreateScreenTouch() {
    Stack* stack = Lookup(ScreenTouch::kTypeName);
    if (!stack) return nullptr;
    return NewScreenTouch(*stack);
}

TouchPtr TouchStack::NewScreenTouch(Stack& stack) {
    TouchPtr t;
    if (!stack.empty() && stack.back()->IsUseless()) {
        t = stack.back();
        stack.pop_back();
    } else {
        t = std::make_shared<ScreenTouch>();
        stack.push_back(t);
    }
    t->set_IsUseless(false);
    return t;
}

void TouchStack::Recycle(const TouchPtr& t) {
    if (!t) return;
    t->set_IsUseless(true);
    if (Stack* stack = Lookup(t->TypeName())) stack->push_back(t);
}

void TouchStack::Clear() {
    // Empties the stacks but keeps the keys, so later creates still find their kind.
    for (auto& [name, stack] : DictTouch()) stack.clear();
    currentStack_ = nullptr;
}

}  // namespace Scripts
