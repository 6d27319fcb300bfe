// Node: one node of the backward plan search, and the process-wide pool the nodes come from.
//
// A node stands for an action (none for the start node) and holds what is still to be achieved
// before that action (Goal), the world state after the actions from here to the goal, and its costs.
// Its parent is the node it was expanded from, which is the step after it in execution order, so
// following the parents from the node found yields the plan first step first.
//
// A node owns its states (its state, its goal, its settings copy, the part of its goal that the world
// does not satisfy yet, and the effects its action had) that travel with it through the pool, so
// setting a node up allocates nothing and touches no other pool. Each thread keeps the free nodes it
// gives back in front of the process-wide stack, so that workers rarely meet on the stack's lock.
//
// A node's state is made only when something reads it (GetState, or an action reading its record's
// CurrentState): from the nearest ancestor whose state is made, with the effects of the actions
// between. The start node's state, the world state as the search began, is always made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/agent_interfaces.h"
#include "planner/plan.h"
#include "planner/precondition.h"

namespace Oruvel {

class Node {
public:
    // A node from the pool (or a new one) set up by Init.
    static Node* Instantiate(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                             const Precondition* settings);
    // Replaces the pool's free nodes (and this thread's own) by `count` new ones.
    static void WarmUp(int count);
    // Free nodes in the pool and in this thread's own share.
    static int PoolCount();

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // With an action, Goal becomes a copy of newGoal reduced by the action's effects plus its
    // preconditions; without one (the start node), a copy of newGoal.
    void Init(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
              const Precondition* settings);
    // The children: every action (last to first) and settings variant that achieves part of the goal
    // without contradicting it. The list is the node's own and is reused by the next call.
    const std::vector<Node*>& Expand();
    // Everything still needed already holds in the brain's world state (the argument is not read).
    bool IsGoal(const Precondition* goal) const { return goalMergedWithWorld_.Count() == 0; }
    // The steps from this node up to the start node, first step first.
    Plan CalculatePath() const;
    void CalculatePath(Plan& result) const;
    // Three-way comparison of the total costs.
    int CompareTo(const Node& other) const;
    // Back to the pool; the node must not be used afterwards.
    void Recycle();

    IActuator* GetActuator() const { return actuator_; }
    void SetActuator(IActuator* action) { actuator_ = action; }
    // The copy of the settings variant, or none.
    Precondition* GetSettings() { return hasSettings_ ? &settings_ : nullptr; }
    // The world state after the actions from this node to the goal, made when first asked for.
    Precondition* GetState();
    Node* GetParent() const { return parent_; }
    float GetCost() const { return cost_; }
    float GetHeuristicCost() const { return h_; }
    float GetPathCost() const { return g_; }
    // The action's name, or "NoAction" for the start node.
    const std::string& Name() const;
    Precondition* Goal() { return &goal_; }
    Precondition* Effects() const { return effects_; }
    Precondition* Preconditions() const { return preconditions_; }
    Precondition* GoalMergedWithWorld() { return &goalMergedWithWorld_; }

    // The frontier's bookkeeping.
    int QueueIndex = 0;
    float Priority = 0;
    int64_t InsertionIndex = 0;

private:
    IActuator* actuator_ = nullptr;
    Precondition settings_;
    bool hasSettings_ = false;
    Node* parent_ = nullptr;
    IPlanner* planner_ = nullptr;
    Precondition state_;
    bool stateMade_ = false;
    Precondition effectsApplied_;  // what the action's effects held when the node was set up
    Precondition goal_;
    Precondition* effects_ = nullptr;        // the action's own object
    Precondition* preconditions_ = nullptr;  // the action's own object
    float g_ = 0;
    float h_ = 0;
    float heuristicMultiplier_ = 1;
    float cost_ = 0;
    Precondition goalMergedWithWorld_;
    std::vector<Node*> expandList_;
    SettingsList settingsScratch_;
    bool inPool_ = false;
};

}  // namespace Oruvel
