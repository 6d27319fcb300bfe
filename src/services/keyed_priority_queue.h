// KeyedPriorityQueue: a binary min-heap of values, each filed under a key and a priority, with removal by
// key, a pruned search by priority, and an event whenever the element at the head changes.
//
//   KeyedPriorityQueueHeadChangedEventArgs<V>   the old and the new head of a head-changed event
//   KeyedPriorityQueue<K, V, P, Higher>         the queue; Higher(p1, p2) is true when p1 leaves first
//                                               or ties (default: p1 <= p2)
//     Enqueue / Dequeue / Peek / Remove / FindByPriority / Clear / Count
//     AddFirstElementChanged / RemoveFirstElementChanged   subscribe to head changes
//
// Ties count as "higher": a new element rises above every equal ancestor and a node sinks below an equal
// child, so of two equal priorities the one enqueued last is at the head. The heap is indexed from 1;
// slot 0 and every vacated slot hold an empty placeholder, so values leave the queue as soon as they are
// removed, while the slots stay allocated for later Enqueues.
//
// The queue takes no lock; its owner serialises the calls. Only subscribing and unsubscribing are safe
// from any thread (the subscriber list is swapped by compare-and-swap).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Scripts {

// What a head-changed event reports; an empty value stands for "no element".
template <class V>
struct KeyedPriorityQueueHeadChangedEventArgs {
    KeyedPriorityQueueHeadChangedEventArgs(V oldFirst, V newFirst)
        : OldFirstElement(std::move(oldFirst)), NewFirstElement(std::move(newFirst)) {}
    const V OldFirstElement;
    const V NewFirstElement;
};

template <class K, class V, class P, class Higher = std::less_equal<P>>
class KeyedPriorityQueue {
public:
    struct HeapNode {
        K Key{};
        V Value{};
        P Priority{};
    };
    using EventArgs = KeyedPriorityQueueHeadChangedEventArgs<V>;
    using HeadChangedHandler = std::function<void(const KeyedPriorityQueue& sender, const EventArgs& e)>;

    KeyedPriorityQueue() { heap_.push_back(placeHolder_); }
    KeyedPriorityQueue(const KeyedPriorityQueue&) = delete;
    KeyedPriorityQueue& operator=(const KeyedPriorityQueue&) = delete;

    int32_t Count() const { return size_; }

    void Enqueue(K key, V value, P priority) {
        const bool watched = Watched();
        V oldHead = watched && size_ > 0 ? heap_[1].Value : V{};
        ++size_;
        if (static_cast<size_t>(size_) == heap_.size()) heap_.push_back(placeHolder_);
        int32_t i = size_;
        while (i > 1 && higher_(priority, heap_[i / 2].Priority)) {
            heap_[i] = std::move(heap_[i / 2]);
            i /= 2;
        }
        heap_[i] = HeapNode{std::move(key), std::move(value), std::move(priority)};
        if (watched) RaiseHeadChangedEvent(oldHead, heap_[1].Value);
    }

    // The head's value; an empty value when the queue is empty.
    const V& Peek() const { return size_ < 1 ? placeHolder_.Value : heap_[1].Value; }
    // The head's priority; the placeholder's when the queue is empty.
    const P& PeekPriority() const { return size_ < 1 ? placeHolder_.Priority : heap_[1].Priority; }

    // Takes the head out. The event reports the old head as empty, as it always has.
    V Dequeue() {
        V result{};
        V newHead{};
        if (size_ >= 1) {
            result = std::move(heap_[1].Value);
            if (size_ > 1) heap_[1] = std::move(heap_[size_]);
            heap_[size_] = placeHolder_;
            --size_;
            Heapify(1);
            if (size_ >= 1 && Watched()) newHead = heap_[1].Value;
        }
        if (Watched()) RaiseHeadChangedEvent(V{}, newHead);
        return result;
    }

    // Takes out the first element (in heap order) filed under the key; empty when there is none.
    V Remove(const K& key) {
        if (size_ <= 0) return V{};
        int32_t found = 0;
        for (int32_t i = 1; i <= size_; ++i)
            if (heap_[i].Key == key) {
                found = i;
                break;
            }
        if (found == 0) return V{};
        const bool watched = Watched();
        V oldHead = watched ? heap_[1].Value : V{};
        V result = std::move(heap_[found].Value);
        const int32_t last = size_;
        if (found != last) heap_[found] = std::move(heap_[last]);
        heap_[last] = placeHolder_;
        --size_;
        // When the last slot itself was removed nothing moved, and there is nothing to repair.
        if (found <= size_) {
            if (found > 1 && higher_(heap_[found].Priority, heap_[found / 2].Priority))
                SiftUp(found);
            else
                Heapify(found);
        }
        if (watched) RaiseHeadChangedEvent(oldHead, Peek());
        return result;
    }

    // The first value, in pre-order from the head, that matches and is not empty, visiting only elements
    // whose priority is higher than or equal to the given one (lower subtrees are skipped whole).
    template <class Match>
    V FindByPriority(const P& priority, Match&& match) const {
        if (size_ <= 0) return V{};
        return Search(1, priority, match);
    }

    // Drops every element; the allocated slots stay for later Enqueues.
    void Clear() {
        heap_.resize(1);
        size_ = 0;
    }

    // Subscribes to head changes; the token unsubscribes. Safe from any thread.
    int AddFirstElementChanged(HeadChangedHandler handler) {
        const int token = nextToken_.fetch_add(1) + 1;
        auto current = subscribers_.load();
        for (;;) {
            auto next = std::make_shared<SubscriberList>(current ? *current : SubscriberList{});
            next->push_back({token, std::move(handler)});
            if (subscribers_.compare_exchange_weak(current, next)) {
                listenerCount_.fetch_add(1);
                return token;
            }
            handler = std::move(next->back().handler);
        }
    }
    void RemoveFirstElementChanged(int token) {
        auto current = subscribers_.load();
        for (;;) {
            if (!current) return;
            auto next = std::make_shared<SubscriberList>();
            for (const auto& s : *current)
                if (s.token != token) next->push_back(s);
            if (next->size() == current->size()) return;
            if (subscribers_.compare_exchange_weak(current, next)) {
                listenerCount_.fetch_sub(1);
                return;
            }
        }
    }

private:
    struct Subscriber {
        int token;
        HeadChangedHandler handler;
    };
    using SubscriberList = std::vector<Subscriber>;

    bool Watched() const { return listenerCount_.load(std::memory_order_relaxed) > 0; }

    void SiftUp(int32_t i) {
        HeapNode node = std::move(heap_[i]);
        while (i > 1 && higher_(node.Priority, heap_[i / 2].Priority)) {
            heap_[i] = std::move(heap_[i / 2]);
            i /= 2;
        }
        heap_[i] = std::move(node);
    }

    void Heapify(int32_t i) {
        for (;;) {
            int32_t best = i;
            const int32_t left = 2 * i, right = 2 * i + 1;
            if (left <= size_ && higher_(heap_[left].Priority, heap_[i].Priority)) best = left;
            if (right <= size_ && higher_(heap_[right].Priority, heap_[best].Priority)) best = right;
            if (best == i) return;
            std::swap(heap_[i], heap_[best]);
            i = best;
        }
    }

    template <class Match>
    V Search(int32_t i, const P& priority, Match& match) const {
        if (!higher_(heap_[i].Priority, priority)) return V{};
        const V& value = heap_[i].Value;
        if (match(value) && !(value == V{})) return value;
        if (2 * i <= size_) {
            V found = Search(2 * i, priority, match);
            if (!(found == V{})) return found;
        }
        if (2 * i + 1 <= size_) return Search(2 * i + 1, priority, match);
        return V{};
    }

    void RaiseHeadChangedEvent(const V& oldHead, const V& newHead) {
        if (oldHead == newHead) return;
        auto list = subscribers_.load();
        if (!list || list->empty()) return;
        EventArgs e(oldHead, newHead);
        for (const auto& s : *list) s.handler(*this, e);
    }

    std::vector<HeapNode> heap_;
    const HeapNode placeHolder_{};
    Higher higher_{};
    int32_t size_ = 0;
    std::atomic<std::shared_ptr<SubscriberList>> subscribers_;
    std::atomic<int> listenerCount_{0};
    std::atomic<int> nextToken_{0};
};

}  // namespace Scripts
