// FastPriorityQueue: the search frontier — a min-heap of fixed capacity kept in an array.
//
// T is any type with public `int QueueIndex` and `float Priority`; the queue stores pointers and keeps
// each item's slot in QueueIndex. Slot 0 stays empty, the root sits in slot 1 and the children of
// slot i in 2i and 2i + 1. Smaller priorities come out first. Equal priorities are broken only by the
// sifting rules: sifting up passes a parent of equal priority (so a newly queued item rises above the
// equal items on its path to the root) and sifting down never passes a child of equal priority.
// The capacity is fixed; nothing allocates after construction except Resize. The queue keeps each
// item's priority (as Enqueue or UpdatePriority set it) in an array beside the slots, so that sifting
// compares without reading the items themselves.
#pragma once

#include <algorithm>
#include <vector>

namespace Oruvel {

template <class T>
class FastPriorityQueue {
public:
    explicit FastPriorityQueue(int maxNodes)
        : nodes_(static_cast<size_t>(std::max(maxNodes, 0)) + 1, nullptr), priorities_(nodes_.size(), 0.0f) {}

    int Count() const { return numNodes_; }
    int MaxSize() const { return static_cast<int>(nodes_.size()) - 1; }
    // The item that Dequeue would return, or null.
    T* First() const { return numNodes_ > 0 ? nodes_[1] : nullptr; }

    bool Contains(const T* node) const {
        return node && node->QueueIndex >= 1 && node->QueueIndex <= numNodes_ &&
               nodes_[node->QueueIndex] == node;
    }

    // False (and nothing queued) when the queue is full.
    bool Enqueue(T* node, float priority) {
        if (numNodes_ >= MaxSize()) return false;
        node->Priority = priority;
        ++numNodes_;
        SiftUp(node, priority, numNodes_);
        return true;
    }

    // The item with the smallest priority, removed; null when empty.
    T* Dequeue() {
        T* root = First();
        if (root) Remove(root);
        return root;
    }

    void Remove(T* node) {
        if (!Contains(node)) return;
        int slot = node->QueueIndex;
        if (slot == numNodes_) {
            nodes_[numNodes_--] = nullptr;
            return;
        }
        // The last item takes the slot (the removed one keeps the last slot's index, as a swap would
        // leave it) and moves to its place from there.
        T* last = nodes_[numNodes_];
        const float lastPriority = priorities_[numNodes_];
        node->QueueIndex = numNodes_;
        nodes_[numNodes_--] = nullptr;
        Place(last, lastPriority, slot);
    }

    void UpdatePriority(T* node, float priority) {
        if (!Contains(node)) return;
        node->Priority = priority;
        Place(node, priority, node->QueueIndex);
    }

    void Clear() {
        std::fill(nodes_.begin() + 1, nodes_.begin() + 1 + numNodes_, nullptr);
        numNodes_ = 0;
    }

    // A new array of maxNodes slots keeping the first items that fit.
    void Resize(int maxNodes) {
        maxNodes = std::max(maxNodes, 0);
        std::vector<T*> fresh(static_cast<size_t>(maxNodes) + 1, nullptr);
        int keep = std::min(maxNodes, numNodes_);
        std::copy(nodes_.begin() + 1, nodes_.begin() + 1 + keep, fresh.begin() + 1);
        nodes_.swap(fresh);
        priorities_.resize(nodes_.size());
        numNodes_ = keep;
    }

    // No child has a strictly smaller priority than its parent.
    bool IsValidQueue() const {
        for (int i = 2; i <= numNodes_; ++i)
            if (nodes_[i]->Priority < nodes_[i / 2]->Priority) return false;
        return true;
    }

    // Slots 1 ... Count() in slot order.
    T* const* begin() const { return nodes_.data() + 1; }
    T* const* end() const { return nodes_.data() + 1 + numNodes_; }

private:
    void Put(T* node, float priority, int slot) {
        nodes_[slot] = node;
        priorities_[slot] = priority;
        node->QueueIndex = slot;
    }

    // The item moves up from slot while its parent does not have a strictly smaller priority (so it
    // passes equal ones); each parent passed moves down into the slot left.
    void SiftUp(T* node, float priority, int slot) {
        while (slot > 1) {
            const int parent = slot / 2;
            if (priorities_[parent] < priority) break;
            Put(nodes_[parent], priorities_[parent], slot);
            slot = parent;
        }
        Put(node, priority, slot);
    }

    // The item moves down from slot while a child has a strictly smaller priority, the smaller child
    // (the left one of two equal) moving up.
    void SiftDown(T* node, float priority, int slot) {
        for (;;) {
            int left = slot * 2;
            if (left > numNodes_) break;
            int best = 0;
            float bestPriority = priority;
            if (priorities_[left] < bestPriority) {
                best = left;
                bestPriority = priorities_[left];
            }
            int right = left + 1;
            if (right <= numNodes_ && priorities_[right] < bestPriority) {
                best = right;
                bestPriority = priorities_[right];
            }
            if (best == 0) break;
            Put(nodes_[best], bestPriority, slot);
            slot = best;
        }
        Put(node, priority, slot);
    }

    // An item with a new priority, or one moved into slot: up if it is strictly smaller than its
    // parent's, otherwise down.
    void Place(T* node, float priority, int slot) {
        const int parent = slot / 2;
        if (parent >= 1 && priority < priorities_[parent])
            SiftUp(node, priority, slot);
        else
            SiftDown(node, priority, slot);
    }

    std::vector<T*> nodes_;
    std::vector<float> priorities_;  // of the item in the same slot
    int numNodes_ = 0;
};

}  // namespace Oruvel
