// AStar: the best-first search over Nodes, with a budget of generated children and a frontier of
// fixed capacity.
//
// Every node of a search (the start node and every child) comes from the engine's arena and belongs
// to the engine: the next Start gives the previous search's nodes back before it makes the start
// node, and ReleaseNodes does so at once. A result node is valid until one of the two happens.
//
// Nodes own private copies of their states, so no two nodes are ever the same state: the search is a
// tree search bounded by its budget, and it keeps no explored set.
#pragma once

#include <atomic>
#include <vector>

#include "planner/fast_priority_queue.h"
#include "planner/search_node.h"

namespace Oruvel {

class AStar {
public:
    // A frontier that holds at most maxNodesToExpand nodes.
    explicit AStar(int maxNodesToExpand);
    ~AStar();
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    // The start node of the next search, for goal with the actions of table (see Node::StartOf).
    Node* Start(IPlanner* planner, Precondition* goal, const ActionTable* table);
    // From a node of Start: the goal node, or none when the budget is used up, the frontier runs
    // empty or full, or the search was cancelled.
    Node* Run(Node* start, const Precondition* goal, int maxIterations, bool earlyExit);
    // Gives every node of the last search back.
    void ReleaseNodes();
    // The nodes of the last search are kept past the plan they were made for (Node::LeavePlan).
    void KeepNodesPastPlan();
    // While *cancel reads true, Run stops at its next step and reports none.
    void SetCancelToken(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    bool WasCancelled() const { return cancelled_; }
    // Nodes of the last search still held.
    int NodeCount() const { return static_cast<int>(arena_.Taken().size()); }
    const FastPriorityQueue<Node>& Frontier() const { return frontier_; }

private:
    FastPriorityQueue<Node> frontier_;
    NodeArena arena_;
    const std::atomic<bool>* cancel_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace Oruvel
