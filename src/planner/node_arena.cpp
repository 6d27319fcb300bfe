/*
 * Lends out pooled search nodes by index and takes new ones only when every held node is lent.
 */
#include "planner/node_arena.h"

#include "planner/search_node.h"

namespace Oruvel {

NodeArena::~NodeArena() {
    GiveBackAll();
    for (Node* n : nodes_) {
        n->arena_ = nullptr;
        n->Recycle();
    }
}

Node* NodeArena::Take() {
    if (taken_ == nodes_.size()) {
        Node* fresh = Node::FromPool();
        fresh->arena_ = this;
        nodes_.push_back(fresh);
    }
    return nodes_[taken_++];
}

void NodeArena::GiveBackAll() {
    // Nodes past taken_ already had their states released by an earlier call.
    for (size_t i = 0; i < taken_; ++i) nodes_[i]->ReleaseStates();
    taken_ = 0;
}

}  // namespace Oruvel
