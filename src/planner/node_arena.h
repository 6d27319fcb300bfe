// NodeArena: the search nodes one search engine uses, kept from search to search.
//
// A search takes dozens to thousands of nodes one by one and is done with all of them at once. The
// arena takes nodes from the pool only the first time it needs as many, and then lends the same ones
// to every later search: giving a search's nodes back lets go of what their states hold (nothing a
// plan read stays alive in a spare node) but keeps the nodes, which saves a trip to the pool per node
// and per search. The nodes go back to the pool with the arena.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Oruvel {

class Node;

class NodeArena {
public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // A free node (as Node::Recycle leaves one), held by the arena, until GiveBackAll.
    Node* Take();
    // Every node taken is free again; nodes made from them must not be used afterwards.
    void GiveBackAll();
    // The nodes taken since the last GiveBackAll, in the order they were taken.
    std::span<Node* const> Taken() const { return {nodes_.data(), taken_}; }

private:
    std::vector<Node*> nodes_;  // the first taken_ are lent out, the rest are free
    size_t taken_ = 0;
};

}  // namespace Oruvel
