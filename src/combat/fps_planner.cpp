/*
 * Searches forward for a sequence of actions that turns the world state into one holding the goal.
 * MakePlan filters the actions by CheckPrecondition, BuildGraph adds nodes for actions whose
 * boolean preconditions hold and collects those that meet the goal, and the best of these is
 * followed back over its parent links. Nodes, states and action sets are borrowed from three
 * static pools. Release at the end of MakePlan takes them all back, so no pointer to one may be
 * kept beyond the call; the plan holds FPSAction pointers instead.
 */
#include "combat/fps_planner.h"

#include "combat/bot_interfaces.h"
#include "combat/fps_actions.h"
#include "engine/trace.h"

namespace Scripts {
namespace {

// Owns its items through two lists. An item sits in exactly one of them, so the destructor deletes
// it once. Recycled items come back with their old contents, and whoever takes one must reset it.
template <class T>
struct Pool {
    std::vector<T*> used, free;
    ~Pool() {
        for (T* t : used) delete t;
        for (T* t : free) delete t;
    }
    T* Get() {
        T* t;
        if (free.empty()) {
            t = new T();
        } else {
            t = free.back();
            free.pop_back();
        }
        used.push_back(t);
        return t;
    }
    void ReleaseAll() {
        free.insert(free.end(), used.begin(), used.end());
        used.clear();
    }
    size_t Count() const { return used.size() + free.size(); }
};

Pool<FPSNode>& Nodes() {
    static Pool<FPSNode> p;
    return p;
}
Pool<AIStringBoolDictionary>& States() {
    static Pool<AIStringBoolDictionary> p;
    return p;
}
Pool<FPSActionSet>& Subsets() {
    static Pool<FPSActionSet> p;
    return p;
}

}  // namespace

int32_t FPSNode::MaxID = 0;

void FPSNode::ReInit(FPSNode* p, float cost, float w, AIStringBoolDictionary* s, FPSAction* a) {
    // Release leaves the counter alone, so IDs go on rising from one plan to the next.
    ID = MaxID++;
    parent = p;
    runningCost = cost;
    weight = w;
    state = s;
    action = a;
}

void FPSNode::Clear() {
    parent = nullptr;
    runningCost = 0;
    weight = 0;
    state = nullptr;
    action = nullptr;
}

// More weight and less cost are better. When neither node leads in both, the relative gain in
// weight is set against the relative rise in cost: weight 6 against 4 and cost 15 against 10 give
// 0.5 >= 0.5, so a tie counts as better.
bool FPSNode::BetterThen(const FPSNode& rh) const {
    const float w = weight, c = runningCost, rw = rh.weight, rc = rh.runningCost;
    if (w > rw && c < rc) return true;
    if (w < rw && c > rc) return false;
    // A zero divisor gives an infinite or undefined quotient; a comparison with NaN is false.
    return (w / rw - 1) >= (c / rc - 1);
}

FPSNode* FPSNodeManager::GetFreeNode(FPSNode* parent, float runningCost, float weight,
                                     AIStringBoolDictionary* state, FPSAction* action) {
    FPSNode* n = Nodes().Get();
    n->ReInit(parent, runningCost, weight, state, action);
    return n;
}

AIStringBoolDictionary* FPSNodeManager::GetFreeState() {
    // The dictionary may still hold the facts of an earlier plan; PopulateState and MakePlan
    // overwrite it by assignment before use.
    return States().Get();
}

FPSActionSet* FPSNodeManager::GetFreeActionSet() {
    FPSActionSet* s = Subsets().Get();
    s->clear();
    return s;
}

void FPSNodeManager::ReleaseNode() {
    Nodes().ReleaseAll();
}
void FPSNodeManager::ReleaseState() {
    States().ReleaseAll();
}
void FPSNodeManager::ReleaseSubset() {
    Subsets().ReleaseAll();
}
void FPSNodeManager::Release() {
    ReleaseNode();
    ReleaseState();
    ReleaseSubset();
}
size_t FPSNodeManager::NodeCount() {
    return Nodes().Count();
}
size_t FPSNodeManager::StateCount() {
    return States().Count();
}
size_t FPSNodeManager::SubsetCount() {
    return Subsets().Count();
}

// A fact that is missing from state fails the test even when the wanted value is false. An empty
// test passes.
bool FPSPlanner::IsInState(const AIStringBoolDictionary& test, const AIStringBoolDictionary& state) {
    for (const auto& [k, v] : test) {
        bool found = false;
        bool have = state.Lookup(k, found);
        if (!found || have != v) return false;
    }
    return true;
}

AIStringBoolDictionary* FPSPlanner::PopulateState(const AIStringBoolDictionary& current,
                                                  const AIStringBoolDictionary& change) {
    AIStringBoolDictionary* s = FPSNodeManager::GetFreeState();
    // The assignment drops the facts of a recycled dictionary; the changes then go on top and win
    // over current.
    static_cast<SerializableDictionary<std::string, bool>&>(*s) = current;
    for (const auto& [k, v] : change) s->Set(k, v);
    return s;
}

// One shared fact with the same value is enough, and empty preconditions are related to nothing.
bool FPSPlanner::IsCondRelation(const AIStringBoolDictionary& preconditions,
                                const AIStringBoolDictionary& effects) {
    for (const auto& [k, v] : preconditions) {
        bool found = false;
        bool have = effects.Lookup(k, found);
        if (found && have == v) return true;
    }
    return false;
}

bool FPSPlanner::IsFillGoal(const Goal& goal, const AIStringBoolDictionary& state) {
    bool found = false;
    bool have = state.Lookup(goal.first, found);
    return found && have == goal.second;
}

// Taking the used action out keeps it from occurring twice on a path, which also bounds the depth
// of the recursion by the number of usable actions.
FPSActionSet* FPSPlanner::CalcActionSubset(const FPSActionSet& actions, FPSAction* removeMe) {
    FPSActionSet* s = FPSNodeManager::GetFreeActionSet();
    for (FPSAction* a : actions)
        if (a != removeMe) s->push_back(a);
    return s;
}

std::optional<FPSPlan> FPSPlanner::MakePlan(engine::GameObject* agent, const FPSActionSet& availableActions,
                                            const AIStringBoolDictionary& worldState, const Goal& goal,
                                            IGoap* goap) {
    engine::TraceSpan span("FPSPlanner.MakePlan");
    // One result object for every way out, so it is built in place: a moved deque allocates anew.
    std::optional<FPSPlan> plan;
    for (FPSAction* a : availableActions) a->DoReset();
    BlackBoard* bb = goap ? goap->GetBlackBoard() : nullptr;
    FPSActionSet* usable = FPSNodeManager::GetFreeActionSet();
    // The agent and the blackboard, which is null without a goap, are consulted here once per
    // action; the search below works on the boolean facts alone.
    for (FPSAction* a : availableActions)
        if (a->CheckPrecondition(agent, bb)) usable->push_back(a);

    AIStringBoolDictionary* rootState = FPSNodeManager::GetFreeState();
    static_cast<SerializableDictionary<std::string, bool>&>(*rootState) = worldState;
    FPSNode* root = FPSNodeManager::GetFreeNode(nullptr, 0, 0, rootState, nullptr);
    // The two things a plan allocates: its leaves (room for the usual few at once) and the plan.
    std::vector<FPSNode*> leaves;
    leaves.reserve(8);
    // True means that at least one leaf was pushed, so leaves[0] exists. The root itself isn't
    // tested against the goal, so a plan has at least one action.
    if (BuildGraph(root, leaves, *usable, goal)) {
        FPSNode* best = leaves[0];
        for (size_t i = 1; i < leaves.size(); ++i)
            if (leaves[i]->BetterThen(*best)) best = leaves[i];
        // The path is walked from the leaf; pushing at the back in order keeps the deque to one block.
        FPSAction* steps[64];
        size_t depth = 0;
        // The root has no action and ends the walk. For a path A, B, C the array gets C, B, A and
        // is then emptied from its end, which puts the plan in order of execution.
        for (FPSNode* n = best; n && n->action && depth < std::size(steps); n = n->parent)
            steps[depth++] = n->action;
        plan.emplace();
        while (depth > 0) plan->push_back(steps[--depth]);
    }
    // Handed back after a failed search as well, which keeps the pools from growing at every goal
    // that has no plan.
    FPSNodeManager::Release();
    return plan;
}

bool FPSPlanner::BuildGraph(FPSNode* parent, std::vector<FPSNode*>& leaves, const FPSActionSet& usableActions,
                            const Goal& goal) {
    bool found = false;
    for (FPSAction* action : usableActions) {
        if (!IsInState(action->Preconditions(), *parent->state)) continue;
        AIStringBoolDictionary* state = PopulateState(*parent->state, action->Effects());
        FPSNode* node = FPSNodeManager::GetFreeNode(parent, parent->runningCost + action->GetCost(),
                                                    parent->weight + action->GetWeight(), state, action);
        // Below the first step, an action must rely on a fact that its direct predecessor set,
        // which prunes orders of unrelated actions. One without preconditions can therefore only
        // come first. The node and state taken above stay in the used lists until Release.
        if (parent->action && (action->Preconditions().Count() == 0 ||
                               !IsCondRelation(action->Preconditions(), parent->action->Effects())))
            continue;
        // A node that meets the goal ends its branch, so longer plans through it aren't explored.
        if (IsFillGoal(goal, *state)) {
            leaves.push_back(node);
            found = true;
        } else {
            FPSActionSet* subset = CalcActionSubset(usableActions, action);
            if (BuildGraph(node, leaves, *subset, goal)) found = true;
        }
    }
    return found;
}

}  // namespace Scripts
