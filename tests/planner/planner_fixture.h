// Small stand-ins for the agent side, for tests of the search and the workers without scene objects.
//
//   State(...)     a pooled state from key/value pairs (the test owns it; Owned recycles it)
//   TestAction     an action with fixed preconditions, effects, settings variants and cost (declared as
//                  fixed planning data when a test sets fixedPlanningData)
//   TestGoal       a goal with a state and a priority
//   TestBrain      a brain with a world state, goals and actions
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "planner/agent_interfaces.h"
#include "planner/precondition.h"

namespace plannertest {

using GameMain::ECS::Value;
using Oruvel::Precondition;

// Kept by value in case tables, so a vector rather than an initializer list.
using Pairs = std::vector<std::pair<const char*, Value>>;

inline Precondition* State(Pairs pairs = {}) {
    Precondition* p = Precondition::Instantiate();
    for (const auto& [k, v] : pairs) p->Set(k, v);
    return p;
}

// Recycles its state at the end of the test.
struct Owned {
    explicit Owned(Precondition* p) : state(p) {}
    Owned(Pairs pairs = {}) : state(State(pairs)) {}
    ~Owned() {
        if (state) state->Recycle();
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Precondition* operator->() const { return state; }
    Precondition& operator*() const { return *state; }
    Precondition* get() const { return state; }
    Precondition* state;
};

class TestAction : public Oruvel::IActuator {
    // What the planning operations read comes first, on the object's first cache line with the
    // virtual table's pointer: a search asks every action at every expansion.
    // The states themselves, as an actuator component holds its settings: a search hands them out at
    // every expansion.
    std::vector<Precondition*> variants_;
    Owned pre_, eff_;
    float cost_;

public:
    TestAction(std::string name, Pairs pre, Pairs eff, float cost = 1)
        : pre_(pre), eff_(eff), cost_(cost), name_(std::move(name)) {
        variants_.push_back(State());
    }
    ~TestAction() override { RecycleVariants(); }
    // Replaces the single empty variant by these.
    void SetVariants(std::vector<Pairs> variants) {
        RecycleVariants();
        for (const Pairs& v : variants) variants_.push_back(State(v));
    }
    bool procedural = true;
    // Declares the planning data fixed (truthfully, unless a test changes the action during a plan).
    bool fixedPlanningData = false;
    // Called with the record at every GetPrecondition and every GetSettings, for tests of what actions
    // are shown.
    std::function<void(Oruvel::ActuatorStack&)> onPrecondition, onSettings;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    void GetSettings(Oruvel::ActuatorStack& stack, Oruvel::SettingsList& out) override {
        // One worker plans a brain at a time, so the count has one writer; others only read it.
        if (countSettings) [[unlikely]]
            settingsCalls.store(settingsCalls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        for (Precondition* v : variants_) out.push_back(v);
        if (onSettings) [[unlikely]]
            Watched(onSettings, stack);
    }
    bool IsActive() override { return true; }
    bool IsInterruptable() override { return true; }
    void AskForInterruption() override {}
    Precondition* GetPrecondition(Oruvel::ActuatorStack& stack) override {
        if (onPrecondition) [[unlikely]]
            Watched(onPrecondition, stack);
        return pre_.get();
    }
    Precondition* GetEffects(Oruvel::ActuatorStack&) override { return eff_.get(); }
    bool CheckProceduralCondition(Oruvel::ActuatorStack&) override { return procedural; }
    float GetCost(Oruvel::ActuatorStack&) override { return cost_; }
    void Precalculate(Oruvel::ActuatorStack&) override {}
    bool HasFixedPlanningData() const override { return fixedPlanningData; }
    std::string ToString(Oruvel::ActuatorStack&) override { return "Action('" + name_ + "')"; }
    std::string ToString() const override { return name_; }
    void OnEnter(IActuator*, IActuator*, Precondition*, Precondition*) override {}
    void OnExit(IActuator*, IActuator*, Precondition*, Precondition*) override {}
    void Exit(IActuator*) override {}
    void OnExecute(IActuator*, IActuator*, Precondition*, Precondition*, Oruvel::ActionCallback,
                   Oruvel::ActionCallback) override {}

private:
    // Out of line, so that the planning operations stay small when nobody watches.
    [[gnu::noinline]] static void Watched(const std::function<void(Oruvel::ActuatorStack&)>& hook,
                                          Oruvel::ActuatorStack& stack) {
        hook(stack);
    }
    void RecycleVariants() {
        for (Precondition* v : variants_) v->Recycle();
        variants_.clear();
    }

    std::string name_;

public:
    // GetSettings calls, counted only when a test sets countSettings: a count written at every
    // expansion moves its cache line to whichever worker plans the brain next, and the workers'
    // benchmark, which plans with these actions, would measure that instead of the planner. On a
    // cache line of its own, apart from what the planning operations read.
    bool countSettings = false;
    alignas(64) std::atomic<int> settingsCalls{0};
};

class TestGoal : public Oruvel::IGoal {
public:
    TestGoal(std::string name, Pairs state, float priority = 1)
        : name_(std::move(name)), state_(state), priority_(priority) {}
    bool possible = true;
    Oruvel::Plan plan;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    void Run(Oruvel::GoalCallback) override {}
    Oruvel::Plan& GetPlan() override { return plan; }
    void SetPlan(const Oruvel::Plan& p) override { plan = p; }
    void Precalcuation(Oruvel::IPlanner*) override {}
    bool IsGoalPossible() override { return possible; }
    Precondition* GetGoalState() override { return state_.get(); }
    float GetPriority() override { return priority_; }
    float GetErrorDelay() override { return 0.5f; }
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    Owned state_;
    float priority_;
};

class TestMemory : public Oruvel::IMemory {
public:
    explicit TestMemory(Pairs world) : world_(world) {}
    Precondition* GetWorldState() override { return world_.get(); }

private:
    Owned world_;
};

class TestBrain : public Oruvel::IBrain {
public:
    explicit TestBrain(Pairs world = {}, std::string name = "brain")
        : name_(std::move(name)), memory_(world) {}

    TestAction& Action(std::string name, Pairs pre, Pairs eff, float cost = 1) {
        ownedActions_.push_back(std::make_unique<TestAction>(std::move(name), pre, eff, cost));
        actions_.push_back(ownedActions_.back().get());
        return *ownedActions_.back();
    }
    TestGoal& Goal(std::string name, Pairs state, float priority = 1) {
        ownedGoals_.push_back(std::make_unique<TestGoal>(std::move(name), state, priority));
        goals_.push_back(ownedGoals_.back().get());
        return *ownedGoals_.back();
    }
    Precondition* World() { return memory_.GetWorldState(); }

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    Oruvel::IGoal* GetCurrentGoal() override { return nullptr; }
    Oruvel::IMemory* GetMemory() override { return &memory_; }
    bool IsActive() override { return true; }
    const Oruvel::Plan& GetStartingPlan() override { return startingPlan_; }
    Value GetPlanValue(std::string_view) override { return {}; }
    void SetPlanValue(std::string_view, const Value&) override {}
    bool IsHasPlanValue(std::string_view) override { return false; }
    const std::vector<Oruvel::IGoal*>& GetGoalsSet() override { return goals_; }
    const std::vector<Oruvel::IActuator*>& GetActionsSet() override { return actions_; }
    Precondition* InstantiateNewState() override { return Precondition::Instantiate(); }
    void WarnActionEnd(Oruvel::IActuator*) override {}
    void WarnActionFailure(Oruvel::IActuator*) override {}
    void WarnPossibleGoal(Oruvel::IGoal*) override {}
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    TestMemory memory_;
    std::vector<std::unique_ptr<TestAction>> ownedActions_;
    std::vector<std::unique_ptr<TestGoal>> ownedGoals_;
    std::vector<Oruvel::IActuator*> actions_;
    std::vector<Oruvel::IGoal*> goals_;
    Oruvel::Plan startingPlan_;
};

// The names of a plan's steps, in order.
inline std::vector<std::string> StepNames(const Oruvel::Plan& plan) {
    std::vector<std::string> names;
    for (const Oruvel::ActuatorState& s : plan.Steps()) names.push_back(s.Actuator->GetName());
    return names;
}

}  // namespace plannertest
