// Vectors as condition values: positions travel through states as objects that compare by value.
#pragma once

#include <string>

#include "ecs/value.h"
#include "engine/math_vector.h"

namespace Oruvel {

// A 3-vector held by a Value; equal to another when the vectors are equal.
class ConditionVector : public GameMain::ECS::ValueObject {
public:
    explicit ConditionVector(engine::Vector3 v) : Vector(v) {}
    std::string ClassName() const override { return "Vector3"; }
    std::string ToString() const override;  // "(x, y, z)"
    bool Equals(const GameMain::ECS::ValueObject& other) const override;

    engine::Vector3 Vector;
};

// A Value holding v.
GameMain::ECS::Value VectorValue(engine::Vector3 v);
// True with out set when value holds a vector.
bool ReadVector(const GameMain::ECS::Value& value, engine::Vector3& out);

}  // namespace Oruvel
