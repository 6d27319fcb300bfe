// The bots' own planner: an exhaustive forward search over FPSActions with boolean facts, on the main
// thread, with pooled nodes, states and action sets.
//
//   FPSNode          a graph node: action, parent, summed cost and weight, the state after the action
//   FPSNodeManager   the process-wide pools (used and free stacks); Release hands everything back
//   FPSPlanner       MakePlan(agent, actions, world, goal, goap) → the plan, or none
//
// Per plan only the list of leaves and the plan itself are allocated once the pools are warm. The pools
// and FPSNode::MaxID are unguarded: planning must stay on one thread.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/ai_dictionaries.h"

namespace engine {
class GameObject;
}

namespace Scripts {

class FPSAction;
class IGoap;

using FPSActionSet = std::vector<FPSAction*>;
using FPSPlan = std::deque<FPSAction*>;

class FPSNode {
public:
    static int32_t MaxID;
    int32_t ID = 0;
    FPSAction* action = nullptr;
    FPSNode* parent = nullptr;
    float runningCost = 0;
    float weight = 0;
    AIStringBoolDictionary* state = nullptr;

    void ReInit(FPSNode* parent, float runningCost, float weight, AIStringBoolDictionary* state,
                FPSAction* action);
    void Clear();
    bool BetterThen(const FPSNode& rh) const;
};

class FPSNodeManager {
public:
    static FPSNode* GetFreeNode(FPSNode* parent, float runningCost, float weight,
                                AIStringBoolDictionary* state, FPSAction* action);
    static AIStringBoolDictionary* GetFreeState();
    static FPSActionSet* GetFreeActionSet();
    static void ReleaseNode();
    static void ReleaseState();
    static void ReleaseSubset();
    static void Release();
    // Items in the pools (used + free), for tests and benchmarks.
    static size_t NodeCount();
    static size_t StateCount();
    static size_t SubsetCount();
};

class FPSPlanner {
public:
    using Goal = std::pair<std::string, bool>;
    std::optional<FPSPlan> MakePlan(engine::GameObject* agent, const FPSActionSet& availableActions,
                                    const AIStringBoolDictionary& worldState, const Goal& goal, IGoap* goap);

    static bool IsInState(const AIStringBoolDictionary& test, const AIStringBoolDictionary& state);
    static AIStringBoolDictionary* PopulateState(const AIStringBoolDictionary& current,
                                                 const AIStringBoolDictionary& change);
    static bool IsCondRelation(const AIStringBoolDictionary& preconditions,
                               const AIStringBoolDictionary& effects);
    static bool IsFillGoal(const Goal& goal, const AIStringBoolDictionary& state);
    static FPSActionSet* CalcActionSubset(const FPSActionSet& actions, FPSAction* removeMe);

private:
    bool BuildGraph(FPSNode* parent, std::vector<FPSNode*>& leaves, const FPSActionSet& usableActions,
                    const Goal& goal);
};

}  // namespace Scripts
