#include "planner/action_table.h"

#include <algorithm>

namespace Oruvel {

void ActionTable::Read(IBrain* brain, Precondition* world, Precondition* goalState, bool keepsNodes) {
    Clear();
    Reuse(brain, world, keepsNodes);
    allFixed_ = true;
    ActuatorStack record;
    record.CurrentState = world;
    record.GoalState = goalState;
    record.Brain = brain;
    record.Next = nullptr;
    record.Settings = nullptr;
    const std::vector<IActuator*>& actions = brain->GetActionsSet();
    // The actions are asked one after another; their objects are fetched together.
    for (IActuator* action : actions) __builtin_prefetch(action);
    words_ = static_cast<int>((actions.size() + 63) / 64);
    // Clear left every word zero.
    achievers_.resize(size_t{2} * kKeyBitsCapacity * static_cast<size_t>(words_));
    for (size_t a = 0; a < actions.size(); ++a) {
        IActuator* action = actions[a];
        serials_.push_back(action->PlanningSerial());
        if (!action->HasFixedPlanningData()) {
            entries_.push_back({action, -1});
            allFixed_ = false;
            continue;
        }
        entries_.push_back({action, static_cast<int32_t>(fixedCount_)});
        // Entries are reused from plan to plan: every field is written below.
        if (fixedCount_ == fixed_.size()) fixed_.emplace_back();
        Fixed& f = fixed_[fixedCount_++];
        f.firstVariant = static_cast<uint32_t>(variants_.size());
        action->GetSettings(record, variants_);
        f.variantCount = static_cast<uint32_t>(variants_.size()) - f.firstVariant;
        if (f.variantCount)
            record.Settings = variants_[f.firstVariant];
        else
            fixedWithoutVariants_ = true;
        f.preconditions = action->GetPrecondition(record);
        f.effects = action->GetEffects(record);
        f.cost = action->GetCost(record);
        // The states' bits are read in the next pass, by when these have arrived.
        __builtin_prefetch(f.preconditions);
        __builtin_prefetch(f.effects);
    }
    for (size_t i = 0; i < fixedCount_; ++i) {
        Fixed& f = fixed_[i];
        f.preconditionVersion = f.preconditions ? f.preconditions->ReadBits(f.preconditionBits) : 0;
        f.effectVersion = f.effects ? f.effects->ReadBits(f.effectBits) : 0;
    }
    // What follows from the bits, in a pass of its own: read back right after they were written word
    // by word, they would stall on the stores still under way.
    for (size_t a = 0; a < entries_.size(); ++a) {
        if (entries_[a].fixed < 0) continue;
        Fixed& f = fixed_[static_cast<size_t>(entries_[a].fixed)];
        f.asBits = (!f.preconditions || f.preconditionBits.Replayable()) &&
                   (!f.effects || f.effectBits.Replayable());
        if (!f.effects) continue;
        const KeyBits setTrue = f.effectBits.bools & f.effectBits.values;
        const KeyBits setFalse = AndNot(f.effectBits.bools, f.effectBits.values);
        achievedTrue_ = achievedTrue_ | setTrue;
        achievedFalse_ = achievedFalse_ | setFalse;
        if (!f.variantCount) continue;
        const size_t word = a / 64;
        const uint64_t bit = uint64_t{1} << (a % 64);
        indexed_ = true;
        setTrue.ForEach([&](uint32_t k) { achievers_[(size_t{k} * 2 + 1) * words_ + word] |= bit; });
        setFalse.ForEach([&](uint32_t k) { achievers_[size_t{k} * 2 * words_ + word] |= bit; });
    }
}

bool ActionTable::StillHolds(const std::vector<IActuator*>& actions) const {
    if (actions.size() != entries_.size()) return false;
    for (size_t a = 0; a < actions.size(); ++a) {
        // The serial first: only an action known to be the one read is asked anything, and only its
        // states (which it keeps while it declares) are read.
        IActuator* action = actions[a];
        const Entry& e = entries_[a];
        if (action != e.action || action->PlanningSerial() != serials_[a]) return false;
        if (action->HasFixedPlanningData() != (e.fixed >= 0)) return false;
        if (e.fixed < 0) continue;
        const Fixed& f = fixed_[static_cast<size_t>(e.fixed)];
        // An odd version is a change under way: read anew, which waits for it.
        if (f.preconditions && f.preconditions->Version() != f.preconditionVersion) return false;
        if (f.effects && f.effects->Version() != f.effectVersion) return false;
    }
    return true;
}

void ActionTable::Reuse(IBrain* brain, Precondition* world, bool keepsNodes) {
    brain_ = brain;
    world_ = world;
    readFor_ = brain;
    keepsNodes_ = keepsNodes;
}

void ActionTable::EndPlan() {
    brain_ = nullptr;
    world_ = nullptr;
}

void ActionTable::Clear() {
    if (indexed_) std::fill(achievers_.begin(), achievers_.end(), 0);
    indexed_ = false;
    brain_ = nullptr;
    world_ = nullptr;
    readFor_ = nullptr;
    entries_.clear();
    serials_.clear();
    fixedCount_ = 0;
    variants_.clear();
    achievedTrue_ = achievedFalse_ = KeyBits();
    allFixed_ = keepsNodes_ = fixedWithoutVariants_ = false;
}

ActionTable& ActionTables::For(IBrain* brain, Precondition* world, Precondition* goalState, bool keepsNodes) {
    size_t at = 0;
    while (at < tables_.size() && tables_[at]->ReadFor() != brain) ++at;
    if (at == tables_.size()) {
        // A brain not seen lately takes the least recently used table, or a new one.
        if (tables_.size() < kKept) tables_.push_back(std::make_unique<ActionTable>());
        at = tables_.size() - 1;  // read anew below: it was read for another brain, or never
    }
    std::rotate(tables_.begin(), tables_.begin() + static_cast<std::ptrdiff_t>(at),
                tables_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    ActionTable& table = *tables_.front();
    if (table.ReadFor() == brain && table.StillHolds(brain->GetActionsSet()))
        table.Reuse(brain, world, keepsNodes);
    else
        table.Read(brain, world, goalState, keepsNodes);
    return table;
}

}  // namespace Oruvel
