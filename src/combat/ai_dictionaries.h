// The bots' fact and goal names and their state dictionaries.
//
//   AICond, AICond::tData, Goals       the fact, blackboard-key and goal names
//   AIStringBoolDictionary             fact name → bool: world states, goals, conditions, effects
//   AIStringObjectDictionary           key → value: the blackboard
//
// Both are serializable dictionaries that enumerate in insertion order while nothing is removed. Their
// text form lists the entries as "{0}={1}" separated by ", " (the object dictionary writes each value's
// kind name).
#pragma once

#include <string>
#include <vector>

#include "ecs/value.h"
#include "services/serializable_dictionary.h"

namespace Scripts {

#define QB_NAME(n) static constexpr const char* n = #n;

struct AICond {
    QB_NAME(IsAttacking)
    QB_NAME(IsReloading)
    QB_NAME(IsHasAmmo) QB_NAME(IsTargetLiving) QB_NAME(IsHasTarget) QB_NAME(IsCruising) QB_NAME(IsCruiseDone)
        QB_NAME(IsLiving) QB_NAME(IsIdling) QB_NAME(IsCloseToTarget) QB_NAME(IsFaceToTarget) struct tData {
        QB_NAME(RespawnTransform_1)
        QB_NAME(RespawnTransform_2)
        QB_NAME(CruiseAreaTransform) QB_NAME(TargetInViewRadius) QB_NAME(CruiseAreaRadius)
            QB_NAME(TargetObject) QB_NAME(FieldOfView) QB_NAME(TargeInFireRange)
    };
    static const tData Data;
};

struct Goals {
    QB_NAME(KeepAlive) QB_NAME(KillEnemy) QB_NAME(OccupiedArea) QB_NAME(DoOtherThing)
};

#undef QB_NAME

class AIStringBoolDictionary : public SerializableDictionary<std::string, bool> {
public:
    std::string ToString() const;
    // The value of key, or false (with found = false) when absent.
    bool Lookup(const std::string& key, bool& found) const;
    std::vector<std::string> listStrings_;
};

class AIStringObjectDictionary : public SerializableDictionary<std::string, GameMain::ECS::Value> {
public:
    std::string ToString() const;
    std::vector<std::string> listStrings_;
};

}  // namespace Scripts
