/*
 * Runs a best-first search over nodes that the engine's arena owns. Start drops the previous
 * search's nodes and makes the new start node; Run then dequeues nodes, tests them against the
 * goal and queues their children by cost. Failures inside Run go through Failed, which warns,
 * while a cancelled run returns none silently.
 */
#include "planner/astar.h"

#include "planner/oruvel_log.h"

namespace Oruvel {
namespace {

Node* Failed() {
    if (OruvelLog::Writes(DebugLevel::Warn)) OruvelLog::Inst().Warn("[Astar] failed.");
    return nullptr;
}

}  // namespace

AStar::AStar(int maxNodesToExpand) : frontier_(maxNodesToExpand) {}

AStar::~AStar() {
    ReleaseNodes();
}

void AStar::ReleaseNodes() {
    // The frontier points into the arena, so it is emptied before the nodes go back.
    frontier_.Clear();
    arena_.GiveBackAll();
}

void AStar::KeepNodesPastPlan() {
    for (Node* n : arena_.Taken()) n->LeavePlan();
}

Node* AStar::Start(IPlanner* planner, Precondition* goal, const ActionTable* table) {
    ReleaseNodes();
    return Node::StartOf(planner, goal, table, arena_);
}

Node* AStar::Run(Node* start, const Precondition* goal, int maxIterations, bool earlyExit) {
    cancelled_ = false;
    if (!start) return Failed();
    frontier_.Enqueue(start, start->GetCost());

    int iterations = 0;
    while (iterations < maxIterations) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
            cancelled_ = true;
            return nullptr;
        }
        // One short of full: the capacity bounds the search as much as the budget does.
        if (frontier_.Count() == 0 || frontier_.Count() + 1 >= frontier_.MaxSize()) break;
        Node* n = frontier_.Dequeue();
        if (n->IsGoal(goal)) {
            if (OruvelLog::Writes(DebugLevel::Full))
                OruvelLog::Inst().Log("[AStar] Success iterations: {0}", {GameMain::ECS::Value(iterations)});
            return n;
        }
        const std::vector<Node*>& children = n->Expand();
        for (Node* c : children) {
            // Counts children, not expansions, and the budget is checked only between expansions:
            // with a budget of 10 and 8 children per node, the second expansion still runs through
            // to 16.
            ++iterations;
            if (earlyExit && c->IsGoal(goal)) {
                if (OruvelLog::Writes(DebugLevel::Full))
                    OruvelLog::Inst().Log("[AStar] (early exit) Success iterations: {0}",
                                          {GameMain::ECS::Value(iterations)});
                return c;
            }
            if (!frontier_.Enqueue(c, c->GetCost())) return Failed();
        }
    }
    return Failed();
}

}  // namespace Oruvel
