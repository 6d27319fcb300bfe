// FastPriorityQueue: the search frontier — a min-heap of fixed capacity kept in an array.
//
// T is any type with public `int QueueIndex` and `float Priority`; the queue stores pointers and keeps
// each item's slot in QueueIndex. Slot 0 stays empty, the root sits in slot 1 and the children of
// slot i in 2i and 2i + 1. Smaller priorities come out first. Equal priorities are broken only by the
// sifting rules: sifting up passes a parent of equal priority (so a newly queued item rises above the
// equal items on its path to the root) and sifting down never passes a child of equal priority.
// The capacity is fixed; nothing allocates after construction except Resize.
#pragma once

#include <algorithm>
#include <vector>

namespace Oruvel {

template <class T>
class FastPriorityQueue {
public:
    explicit FastPriorityQueue(int maxNodes)
        : nodes_(static_cast<size_t>(std::max(maxNodes, 0)) + 1, nullptr) {}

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
        nodes_[numNodes_] = node;
        node->QueueIndex = numNodes_;
        SiftUp(node);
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
        T* last = nodes_[numNodes_];
        Swap(node, last);
        nodes_[numNodes_--] = nullptr;
        OnNodeUpdated(last);
    }

    void UpdatePriority(T* node, float priority) {
        if (!Contains(node)) return;
        node->Priority = priority;
        OnNodeUpdated(node);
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
    void Swap(T* a, T* b) {
        int sa = a->QueueIndex, sb = b->QueueIndex;
        nodes_[sa] = b;
        nodes_[sb] = a;
        a->QueueIndex = sb;
        b->QueueIndex = sa;
    }

    void SiftUp(T* node) {
        while (node->QueueIndex > 1) {
            T* parent = nodes_[node->QueueIndex / 2];
            if (parent->Priority < node->Priority) break;
            Swap(node, parent);
        }
    }

    void SiftDown(T* node) {
        int slot = node->QueueIndex;
        for (;;) {
            int left = slot * 2;
            if (left > numNodes_) break;
            int best = 0;
            float bestPriority = node->Priority;
            if (nodes_[left]->Priority < bestPriority) {
                best = left;
                bestPriority = nodes_[left]->Priority;
            }
            int right = left + 1;
            if (right <= numNodes_ && nodes_[right]->Priority < bestPriority) best = right;
            if (best == 0) break;
            nodes_[slot] = nodes_[best];
            nodes_[slot]->QueueIndex = slot;
            slot = best;
        }
        nodes_[slot] = node;
        node->QueueIndex = slot;
    }

    void OnNodeUpdated(T* node) {
        int parent = node->QueueIndex / 2;
        if (parent >= 1 && node->Priority < nodes_[parent]->Priority)
            SiftUp(node);
        else
            SiftDown(node);
    }

    std::vector<T*> nodes_;
    int numNodes_ = 0;
};

}  // namespace Oruvel
