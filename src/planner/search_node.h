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
//
// While every entry of a goal is a boolean with a key bit (condition_bits.h), the node holds its goal
// as bits and works with the bits of the actions' states and of the world state: the action filter,
// the reduction by the effects, the preconditions added, the heuristic and the goal test are a few
// word operations, and the goal itself (Goal, or an action reading its record's GoalState) is made
// only when read, from the parent's goal with the same steps. A goal with other values, or an action
// whose preconditions are not such booleans, takes the general steps on the states themselves; the
// children of a node whose goal is booleans again go back to bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/action_table.h"
#include "planner/agent_interfaces.h"
#include "planner/node_arena.h"
#include "planner/plan.h"
#include "planner/precondition.h"

namespace Oruvel {

class Node {
public:
    // A node from the pool (or a new one) set up by Init.
    static Node* Instantiate(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                             const Precondition* settings);
    // The start node of a search for goal that reads the brain's actions from table (which must stay
    // as it is while the search's nodes are used), taken from arena as its children will be.
    static Node* StartOf(IPlanner* planner, Precondition* goal, const ActionTable* table, NodeArena& arena);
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
    bool IsGoal(const Precondition* goal) const { return isGoal_; }
    // The steps from this node up to the start node, first step first.
    Plan CalculatePath() const;
    void CalculatePath(Plan& result) const;
    // Three-way comparison of the total costs.
    int CompareTo(const Node& other) const;
    // Back to the pool; the node must not be used afterwards. A node an arena holds goes back with the
    // arena.
    void Recycle();

    IActuator* GetActuator() const { return actuator_; }
    void SetActuator(IActuator* action) { actuator_ = action; }
    // The copy of the settings variant, or none.
    Precondition* GetSettings() {
        if (settingsSource_) MakeSettings();
        return hasSettings_ ? &settings_ : nullptr;
    }
    // The node outlives its plan: it takes its own copy of what it still shares with the actions and
    // leaves the plan's table.
    void LeavePlan();
    // The world state after the actions from this node to the goal, made when first asked for.
    Precondition* GetState();
    Node* GetParent() const { return parent_; }
    float GetCost() const { return cost_; }
    float GetHeuristicCost() const { return h_; }
    float GetPathCost() const { return g_; }
    // The action's name, or "NoAction" for the start node.
    const std::string& Name() const;
    // What is still to be achieved before this node's action, made when first asked for.
    Precondition* Goal();
    Precondition* Effects() const { return effects_; }
    Precondition* Preconditions() const { return preconditions_; }
    // The entries of the goal that the world state does not satisfy, made when first asked for.
    Precondition* GoalMergedWithWorld();

    // The frontier's bookkeeping.
    int QueueIndex = 0;
    float Priority = 0;
    int64_t InsertionIndex = 0;

private:
    friend class NodeArena;

    // Init, with the goal given as the parent's own (parentGoal) or as newGoal, and the action's data
    // from its table entry when it is fixed (else from the action).
    void Setup(IPlanner* planner, Precondition* newGoal, bool parentGoal, Node* parent, IActuator* action,
               const Precondition* settings, const ActionTable::Fixed* fixed, const ActionTable* table);
    static Node* FromPool();
    // A node for a child: from this node's arena, or the pool.
    Node* NewChild() { return arena_ ? arena_->Take() : FromPool(); }
    // The children one action gives, asking it; record.Settings is left at the last variant offered.
    // The bits are scratch space.
    void ExpandAction(IActuator* action, ActuatorStack& record, ConditionBits& effectBits,
                      ConditionBits& preconditionBits);
    // The children of a fixed action, when it qualifies (achieving: it is known to achieve some of
    // the goal); world: the world state's bits, when there is one.
    void ExpandFixed(IActuator* action, const ActionTable::Fixed& fixed, bool achieving,
                     const ConditionBits* world);
    // Setup for a child of a node whose goal is bits, by a fixed action whose states are bits (the node
    // is a free one, which holds nothing).
    void SetupAsBits(Node* parent, IActuator* action, const ActionTable::Fixed& fixed,
                     const Precondition* settings, const ConditionBits* world);
    // The goal and the effects from the action's states, with their bits when the table holds them: as
    // bits when they allow it (true), else by the general steps.
    bool ApplyActionAsBits(const ConditionBits* preconditionBits, const ConditionBits* effectBits);
    void ApplyAction();
    void MakeSettings();
    Precondition* World() const;
    // Takes the goal's bits from the made goal when its entries allow it.
    void ReadGoalBits();
    // The action filter on bits (see Precondition::AdmitsAction): the effects achieve some of the
    // goal; neither they nor the unrepaired preconditions contradict it.
    bool AchievesAsBits(const ConditionBits& effects) const;
    bool AdmitsAsBits(const ConditionBits& effects, const ConditionBits* preconditions) const;
    void MarkGoalTest(const Precondition* world);
    void MarkGoalTestAsBits(const ConditionBits* world);
    // Empties what the last use made, so that every state of a free node is empty.
    void ReleaseStates();

    // What a search touches at every node comes first; the states, large and made only on demand,
    // come last.
    struct States;
    States* states_ = nullptr;  // up front: giving a search's nodes back reads it at every node
    IActuator* actuator_ = nullptr;
    Node* parent_ = nullptr;
    IPlanner* planner_ = nullptr;
    Precondition* effects_ = nullptr;        // the action's own object
    Precondition* preconditions_ = nullptr;  // the action's own object
    float g_ = 0;
    float h_ = 0;
    float heuristicMultiplier_ = 1;
    float cost_ = 0;
    bool isGoal_ = false;
    bool hasSettings_ = false;
    bool stateMade_ = false;
    bool effectsAsBits_ = false;
    bool effectsCopied_ = false;
    bool goalMade_ = false;
    bool bitGoal_ = false;  // goalKeys_ and goalValues_ hold the goal: every entry a boolean
    bool hasGoalSetBits_ = false;
    bool mergedMade_ = false;
    bool inPool_ = false;
    NodeArena* arena_ = nullptr;  // the arena that holds the node, if one does
    KeyBits goalKeys_, goalValues_;
    // An unmade goal is the parent's goal (for the start node, an empty one) without droppedKeys_ and
    // with goalSetBits_ set (when hasGoalSetBits_): the action's preconditions, or the start node's
    // goal as the search began.
    KeyBits droppedKeys_;
    const ConditionBits* goalSetBits_ = nullptr;
    // What the action's effects held when the node was set up: as bits, or as a copy.
    const ConditionBits* effectsBits_ = nullptr;
    // The two point into the plan's action table for a fixed action, which saves copying them into
    // every child; else at these copies, which a node leaving its plan also takes (LeavePlan).
    ConditionBits goalSetCopy_, effectsCopy_;
    const ActionTable* table_ = nullptr;
    // The variant of a fixed action, copied into settings_ only when read.
    const Precondition* settingsSource_ = nullptr;
    std::vector<Node*> expandList_;
    SettingsList settingsScratch_;
    // The node's states are its worker's alone while it plans, and reach another thread only with the
    // plan's delivery: they take no locks.
    Precondition settings_{Precondition::Unshared{}};
    // The node's other states, pooled apart from the node and taken only when one is made, so that a
    // search on bits keeps its nodes small.
    struct States {
        Precondition state{Precondition::Unshared{}};
        Precondition effectsApplied{Precondition::Unshared{}};
        Precondition goal{Precondition::Unshared{}};  // once made
        Precondition goalMergedWithWorld{Precondition::Unshared{}};
    };
    States& Held();
};

}  // namespace Oruvel
