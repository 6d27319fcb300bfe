// Engine values carried in a Value: colours and vectors as shared objects.
//
//   ValueBox<T>   the object; its class name is the engine type's ("Engine.Color", "Engine.Vector3" ...)
//   Box(v)        a Value holding v
//   Unbox<T>(v)   the payload when v holds a T, else nothing
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ecs/value.h"
#include "engine/math.h"

namespace GameMain::ECS {

// The class names and text forms of the boxed types.
std::string BoxClassName(const engine::Color&);
std::string BoxClassName(const engine::Color32&);
std::string BoxClassName(const engine::Vector2&);
std::string BoxClassName(const engine::Vector3&);
std::string BoxClassName(const engine::Vector4&);
std::string BoxText(const engine::Color& c);
std::string BoxText(const engine::Color32& c);
std::string BoxText(const engine::Vector2& v);
std::string BoxText(const engine::Vector3& v);
std::string BoxText(const engine::Vector4& v);

template <class T>
class ValueBox final : public ValueObject {
public:
    explicit ValueBox(T v) : value(v) {}
    std::string ClassName() const override { return BoxClassName(value); }
    std::string ToString() const override { return BoxText(value); }
    bool Equals(const ValueObject& other) const override {
        auto* o = dynamic_cast<const ValueBox*>(&other);
        return o && o->value == value;
    }
    T value;
};

template <class T>
Value Box(T v) {
    return Value(std::shared_ptr<ValueObject>(std::make_shared<ValueBox<T>>(v)));
}

template <class T>
std::optional<T> Unbox(const Value& v) {
    if (auto box = v.AsObjectOf<ValueBox<T>>()) return box->value;
    return std::nullopt;
}

}  // namespace GameMain::ECS
