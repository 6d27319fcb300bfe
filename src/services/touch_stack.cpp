#include "services/touch_stack.h"

#include <memory>

#include "services/joystick_touch.h"
#include "services/screen_touch.h"

namespace Scripts {

std::map<std::string, TouchStack::Stack>& TouchStack::_DictTouch() {
    static std::map<std::string, Stack> dict{{JoyStickTouch::kTypeName, {}}, {ScreenTouch::kTypeName, {}}};
    return dict;
}

TouchStack::Stack* TouchStack::Lookup(const std::string& typeName) {
    auto& dict = _DictTouch();
    auto it = dict.find(typeName);
    _CurrentStack = it == dict.end() ? nullptr : &it->second;
    return _CurrentStack;
}

const TouchStack::Stack* TouchStack::Find(const std::string& typeName) {
    auto& dict = _DictTouch();
    auto it = dict.find(typeName);
    return it == dict.end() ? nullptr : &it->second;
}

TouchPtr TouchStack::CreateJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                         engine::Vector2 center) {
    Stack* stack = Lookup(JoyStickTouch::kTypeName);
    if (!stack) return nullptr;
    return _CreateJoyStickTouch(touchRect, movingRadius, invaildRadius, center, *stack);
}

TouchPtr TouchStack::_CreateJoyStickTouch(engine::Rect touchRect, float movingRadius, float invaildRadius,
                                          engine::Vector2 center, Stack& stack) {
    TouchPtr t;
    if (!stack.empty() && stack.back()->IsUseless()) {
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
    return _CreateScreenTouch(*stack);
}

TouchPtr TouchStack::_CreateScreenTouch(Stack& stack) {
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
    for (auto& [name, stack] : _DictTouch()) stack.clear();
    _CurrentStack = nullptr;
}

}  // namespace Scripts
