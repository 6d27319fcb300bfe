/*
 * Packs a 3-vector into a condition Value as a shared object and reads it back, telling such
 * objects from others by their dynamic type.
 */
#include "planner/condition_vector.h"

#include <memory>

namespace Oruvel {

std::string ConditionVector::ToString() const {
    using GameMain::ECS::SingleToString;
    return "(" + SingleToString(Vector.x) + ", " + SingleToString(Vector.y) + ", " +
           SingleToString(Vector.z) + ")";
}

bool ConditionVector::Equals(const GameMain::ECS::ValueObject& other) const {
    auto* v = dynamic_cast<const ConditionVector*>(&other);
    // An object of another class makes the cast null and so compares unequal.
    return v && v->Vector == Vector;
}

GameMain::ECS::Value VectorValue(engine::Vector3 v) {
    return GameMain::ECS::Value(
        std::shared_ptr<GameMain::ECS::ValueObject>(std::make_shared<ConditionVector>(v)));
}

bool ReadVector(const GameMain::ECS::Value& value, engine::Vector3& out) {
    auto v = value.AsObjectOf<ConditionVector>();
    if (!v) return false;
    out = v->Vector;
    return true;
}

}  // namespace Oruvel
