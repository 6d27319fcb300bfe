// ActionTable: what a plan knows of its brain's actions, with what the fixed ones answer
// (IActuator::HasFixedPlanningData); ActionTables: a planner's tables kept from plan to plan.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "planner/agent_interfaces.h"
#include "planner/condition_bits.h"
#include "planner/precondition.h"

namespace Oruvel {

// A plan's view of its brain's actions, shared by the nodes of its searches; the action list must not
// change during a plan, as for every request. What the fixed actions answered is kept from plan to
// plan (ActionTables) while it still holds.
class ActionTable {
public:
    // What an action with fixed planning data answers.
    struct Fixed {
        Precondition* preconditions;
        Precondition* effects;
        float cost;
        uint32_t firstVariant, variantCount;  // in Variant()
        bool asBits;  // both states (when given) are booleans that their bits list in order
        uint32_t preconditionVersion, effectVersion;  // of the states when their bits were read
        ConditionBits preconditionBits, effectBits;
    };
    struct Entry {
        IActuator* action;
        int32_t fixed;  // index in FixedAt(), or -1 for an action that is asked
    };

    // The actions of brain. A fixed action is asked with the record {world, goalState, brain, no next
    // action, the variant used last (then its first)}. keepsNodes: the searches' nodes outlive the
    // plan (PlannerSetting::IsDebugPlan).
    void Read(IBrain* brain, Precondition* world, Precondition* goalState, bool keepsNodes);
    // Whether what was read still holds for this action list: the same actions (the same objects, not
    // just the same addresses), declaring as they did, and the fixed ones' states at the versions read.
    bool StillHolds(const std::vector<IActuator*>& actions) const;
    // Starts another plan with what was read.
    void Reuse(IBrain* brain, Precondition* world, bool keepsNodes);
    // The plan is over: the brain and the world state are let go; what the actions answered stays.
    void EndPlan();
    // Forgets every action (nodes made from the table must not be used with it afterwards).
    void Clear();
    // The brain the table was last read for, whether or not a plan is under way.
    const IBrain* ReadFor() const { return readFor_; }

    IBrain* Brain() const { return brain_; }
    Precondition* World() const { return world_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    const Fixed& FixedAt(int32_t index) const { return fixed_[static_cast<size_t>(index)]; }
    Precondition* Variant(uint32_t index) const { return variants_[index]; }
    // Every action is fixed: none is asked anything during the searches.
    bool AllFixed() const { return allFixed_; }
    bool HasFixed() const { return fixedCount_ > 0; }
    // No action is asked anything during the searches and no node outlives the plan, so the start
    // node's state (the world state as the search began) is never read: it need not be made.
    bool DefersStartState() const { return allFixed_ && !keepsNodes_; }
    // Some fixed action offers no variant (which the reachability check warns about).
    bool FixedWithoutVariants() const { return fixedWithoutVariants_; }
    // The keys of a goal of booleans (keys, values) that some fixed action's effects set to the wanted
    // value.
    KeyBits FixedAchieved(const KeyBits& keys, const KeyBits& values) const {
        return (keys & values & achievedTrue_) | (AndNot(keys, values) & achievedFalse_);
    }
    // Words of a set of actions by their index in Entries().
    int ActionWords() const { return words_; }
    // Word w of the set of fixed actions that can make a child (effects and a variant) and whose
    // effects achieve some entry of the goal of booleans (keys, values).
    uint64_t Achievers(const KeyBits& keys, const KeyBits& values, int w) const {
        uint64_t set = 0;
        keys.ForEach([&](uint32_t k) {
            set |= achievers_[(size_t{k} * 2 + (values.Test(k) ? 1 : 0)) * static_cast<size_t>(words_) +
                              static_cast<size_t>(w)];
        });
        return set;
    }

private:
    IBrain* brain_ = nullptr;
    Precondition* world_ = nullptr;
    const IBrain* readFor_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<uint64_t> serials_;  // the actions' PlanningSerial, by entry
    std::vector<Fixed> fixed_;  // the first fixedCount_ in use
    size_t fixedCount_ = 0;
    SettingsList variants_;
    // For key k and value v, word w of the set of fixed actions whose effects set k to v, at
    // (k * 2 + v) * words_ + w.
    std::vector<uint64_t> achievers_;
    KeyBits achievedTrue_, achievedFalse_;
    int words_ = 0;
    bool indexed_ = false;  // some word of achievers_ is set
    bool allFixed_ = false;
    bool keepsNodes_ = false;
    bool fixedWithoutVariants_ = false;
};

// The tables of the brains a planner planned for lately, most recent first. A brain whose actions
// are as they were is not read again, which is most of the cost of a short plan.
class ActionTables {
public:
    // The table for brain's actions (GetActionsSet) in the plan starting now: the kept one when it
    // still holds, else one read anew.
    ActionTable& For(IBrain* brain, Precondition* world, Precondition* goalState, bool keepsNodes);

private:
    // A planner serves a handful of brains, or a worker serves them all in turn; past this many, the
    // least recently used table is read anew for the next brain.
    static constexpr size_t kKept = 16;
    std::vector<std::unique_ptr<ActionTable>> tables_;
};

}  // namespace Oruvel
