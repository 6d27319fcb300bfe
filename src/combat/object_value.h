// Engine objects and vectors carried in the entity framework's values.
//
//   ObjectValue          a Value payload holding a handle of an engine object (reads null once destroyed)
//   MakeObjectValue(o)   a Value holding o (empty for null)
//   ObjectOf<T>(v)       the engine object in v as T — from an ObjectValue or from a script's handle —
//                        or null
//   VectorOf(v, out)     a Vector3 in v (a boxed vector, or a script's Vector3)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ecs/value.h"
#include "engine/math.h"
#include "engine/object.h"

namespace combat {

class ObjectValue final : public GameMain::ECS::ValueObject {
public:
    explicit ObjectValue(engine::Object* o) : target(o) {}
    std::string ClassName() const override;
    bool Equals(const ValueObject& other) const override;
    engine::Ref<engine::Object> target;
};

GameMain::ECS::Value MakeObjectValue(engine::Object* o);
engine::Object* EngineObjectOf(const GameMain::ECS::Value& v);

template <class T>
T* ObjectOf(const GameMain::ECS::Value& v) {
    return dynamic_cast<T*>(EngineObjectOf(v));
}

// A script function carried in v as a callback without arguments, or empty.
std::function<void()> CallbackOf(const GameMain::ECS::Value& v);

bool VectorOf(const GameMain::ECS::Value& v, engine::Vector3& out);
bool BoolOf(const GameMain::ECS::Value& v, bool& out);

}  // namespace combat
