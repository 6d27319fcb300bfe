// A plain planner over boolean conditions held as bits, written apart from Oruvel::Planner: the same
// goal loop (possible goals by priority, the reachability check, the first non-empty plan wins), the
// same backward search (children from the last action to the first, the same budget and frontier
// limits) and the same tie rules (the same frontier). The planner tests use it as the reference on
// random boolean domains, and the throughput benchmark measures Oruvel against it.
//
// A state is a mask of the conditions it holds and their values; at most 64 conditions.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "planner/condition_bits.h"
#include "planner/fast_priority_queue.h"
#include "planner/planner_setting.h"

namespace plannertest {

struct BitState {
    uint64_t mask = 0;
    uint64_t values = 0;  // only bits within mask
    void Set(int condition, bool value) {
        const uint64_t bit = uint64_t{1} << condition;
        mask |= bit;
        values = value ? values | bit : values & ~bit;
    }
};

struct BitAction {
    std::string name;
    BitState pre, eff;
    float cost = 1;
    int variants = 1;  // settings variants: each is a branch of the search
};

struct BitGoal {
    std::string name;
    BitState state;
    float priority = 1;
};

struct BitAgent {
    BitState world;
    std::vector<BitAction> actions;
    std::vector<BitGoal> goals;
};

struct BitStep {
    int action;
    int variant;
    bool operator==(const BitStep& o) const { return action == o.action && variant == o.variant; }
};

struct BitPlan {
    int goal = -1;  // none
    std::vector<BitStep> steps;
};

class BitPlanner {
public:
    explicit BitPlanner(const Oruvel::PlannerSetting& settings)
        : settings_(settings), frontier_(settings.MaxIterations) {}

    BitPlan Plan(const BitAgent& agent) {
        // Possible goals by priority, stably; the last one first.
        std::vector<int> order;
        for (int g = 0; g < static_cast<int>(agent.goals.size()); ++g) {
            size_t at = order.size();
            order.push_back(g);
            while (at > 0 && agent.goals[order[at - 1]].priority > agent.goals[g].priority) {
                order[at] = order[at - 1];
                --at;
            }
            order[at] = g;
        }
        for (size_t c = order.size(); c-- > 0;) {
            const BitGoal& goal = agent.goals[order[c]];
            if (!settings_.IsUsingDynamicAdtions && !Reachable(agent, goal.state)) continue;
            const Node* found = Search(agent, goal.state);
            BitPlan plan;
            plan.goal = order[c];
            for (const Node* n = found; n && n->parent; n = n->parent)
                plan.steps.push_back({n->action, n->variant});
            if (!plan.steps.empty()) return plan;
        }
        return {};
    }

    // Nodes made by the last search.
    size_t LastNodeCount() const { return nodes_.size(); }

private:
    struct Node {
        BitState goal;
        float g = 0;
        float cost = 0;
        bool isGoal = false;
        int action = -1, variant = 0;
        const Node* parent = nullptr;
        int QueueIndex = 0;
        float Priority = 0;
    };

    // What of `goal` the world does not hold.
    static uint64_t Unmet(const BitState& goal, const BitState& world) {
        return goal.mask & ~(world.mask & ~(goal.values ^ world.values));
    }

    bool Reachable(const BitAgent& agent, BitState remaining) const {
        for (const BitAction& a : agent.actions) remaining.mask &= ~Achieved(remaining, a.eff);
        return Unmet(remaining, agent.world) == 0;
    }

    // The entries of goal that eff holds with the same value.
    static uint64_t Achieved(const BitState& goal, const BitState& eff) {
        return goal.mask & eff.mask & ~(goal.values ^ eff.values);
    }

    Node* Make(const BitAgent& agent, const Node* parent, int action, int variant, const BitState& goal) {
        nodes_.emplace_back();
        Node& n = nodes_.back();
        n.parent = parent;
        n.action = action;
        n.variant = variant;
        n.goal = goal;
        n.g = parent ? parent->g : 0;
        if (action >= 0) {
            const BitAction& a = agent.actions[action];
            n.g += a.cost;
            n.goal.mask &= ~Achieved(n.goal, a.eff);
            n.goal.mask |= a.pre.mask;
            n.goal.values = (n.goal.values & ~a.pre.mask) | a.pre.values;
            n.goal.values &= n.goal.mask;
        }
        n.cost = n.g + 1.0f * static_cast<float>(Oruvel::PopCount(n.goal.mask));
        n.isGoal = Unmet(n.goal, agent.world) == 0;
        return &n;
    }

    const Node* Search(const BitAgent& agent, const BitState& goalState) {
        nodes_.clear();
        size_t variants = 0;
        for (const BitAction& a : agent.actions) variants += static_cast<size_t>(a.variants);
        // Children are made a whole expansion at a time, so the budget can be passed by one expansion.
        nodes_.reserve(static_cast<size_t>(settings_.MaxIterations) + variants + 1);
        frontier_.Clear();
        Node* start = Make(agent, nullptr, -1, 0, goalState);
        frontier_.Enqueue(start, start->cost);
        int iterations = 0;
        std::vector<Node*> children;
        while (iterations < settings_.MaxIterations) {
            if (frontier_.Count() == 0 || frontier_.Count() + 1 >= frontier_.MaxSize()) break;
            Node* n = frontier_.Dequeue();
            if (n->isGoal) return n;
            children.clear();
            for (size_t a = agent.actions.size(); a-- > 0;) {
                const BitAction& act = agent.actions[a];
                const BitState& goal = n->goal;
                for (int v = 0; v < act.variants; ++v) {
                    if (Achieved(goal, act.eff) == 0) continue;
                    const uint64_t against = goal.mask & act.pre.mask & (goal.values ^ act.pre.values);
                    if (against & ~(act.eff.mask & ~(act.eff.values ^ goal.values))) continue;
                    if (goal.mask & act.eff.mask & (goal.values ^ act.eff.values)) continue;
                    children.push_back(Make(agent, n, static_cast<int>(a), v, goal));
                }
            }
            for (Node* c : children) {
                ++iterations;
                if (settings_.IsPlanningEarlyExit && c->isGoal) return c;
                if (!frontier_.Enqueue(c, c->cost)) return nullptr;
            }
        }
        return nullptr;
    }

    Oruvel::PlannerSetting settings_;
    Oruvel::FastPriorityQueue<Node> frontier_;
    std::vector<Node> nodes_;
};

}  // namespace plannertest
