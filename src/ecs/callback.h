// Callbacks with an identity, and the lists and events that hold them.
//
//   Callback<Sig>      a shared callable; Unbind, UndeclareMethod and AttachMethod find it again by identity
//   CallbackPtr<Sig>   std::shared_ptr<Callback<Sig>>, the form every list stores
//   MakeCallback<Sig>  wraps any callable
//   HandlerList<Sig>   an ordered list with copy-on-write snapshots: a call walks the list as it was when
//                      the call began, whatever the handlers add or remove meanwhile (main thread only)
//   Event<A...>        a HandlerList of void(A...) handlers raised with Raise(); one failing subscriber
//                      is logged and the others still run
//
// Identity: two callbacks are the same when they are one object, or when both carry the same non-zero
// identity key. A bridge that wraps a script function gives each wrapper the function's address as key,
// so wrapping one function twice still compares equal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace GameMain::ECS {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    using Fn = std::function<R(A...)>;

    explicit Callback(Fn fn, uintptr_t identity = 0) : fn_(std::move(fn)), identity_(identity) {}

    R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
    bool SameAs(const Callback& other) const {
        return this == &other || (identity_ != 0 && identity_ == other.identity_);
    }
    uintptr_t identity() const { return identity_; }

private:
    Fn fn_;
    uintptr_t identity_;
};

template <class Sig>
using CallbackPtr = std::shared_ptr<Callback<Sig>>;

template <class Sig, class F>
CallbackPtr<Sig> MakeCallback(F&& fn, uintptr_t identity = 0) {
    return std::make_shared<Callback<Sig>>(std::function<Sig>(std::forward<F>(fn)), identity);
}

template <class Sig>
bool SameCallback(const CallbackPtr<Sig>& a, const CallbackPtr<Sig>& b) {
    if (!a || !b) return a == b;
    return a->SameAs(*b);
}

template <class Sig>
class HandlerList {
public:
    using Ptr = CallbackPtr<Sig>;
    using List = std::vector<Ptr>;

    // A counted view of the list as it was, its handlers in one block with the count. The count is a
    // plain integer: handler lists belong to the main thread, and a snapshot is taken on every call and
    // notification.
    class Snapshot {
    public:
        Snapshot() = default;
        Snapshot(const Snapshot& o) : node_(o.node_) {
            if (node_) ++node_->refs;
        }
        Snapshot(Snapshot&& o) noexcept : node_(o.node_) { o.node_ = nullptr; }
        Snapshot& operator=(Snapshot o) noexcept {
            std::swap(node_, o.node_);
            return *this;
        }
        ~Snapshot() {
            if (node_ && --node_->refs == 0) Free(node_);
        }
        explicit operator bool() const { return node_ != nullptr; }
        std::span<const Ptr> operator*() const { return {node_->items(), node_->count}; }

    private:
        friend class HandlerList;
        struct Node {
            int refs;
            size_t count;
            Ptr* items() { return reinterpret_cast<Ptr*>(this + 1); }
        };
        static_assert(sizeof(Node) % alignof(Ptr) == 0);

        // The handlers of `from` but the one at `skip`, then `extra` when given; none when that is empty.
        static Snapshot Make(std::span<const Ptr> from, size_t skip, const Ptr* extra) {
            const size_t count = from.size() - (skip < from.size() ? 1 : 0) + (extra ? 1 : 0);
            Snapshot out;
            if (count == 0) return out;
            void* block = ::operator new(sizeof(Node) + count * sizeof(Ptr));
            Node* node = new (block) Node{1, count};
            Ptr* items = node->items();
            size_t at = 0;
            for (size_t i = 0; i < from.size(); ++i)
                if (i != skip) new (items + at++) Ptr(from[i]);
            if (extra) new (items + at) Ptr(*extra);
            out.node_ = node;
            return out;
        }
        static void Free(Node* node) {
            Ptr* items = node->items();
            for (size_t i = 0; i < node->count; ++i) items[i].~Ptr();
            node->~Node();
            ::operator delete(node);
        }
        std::span<const Ptr> view() const { return node_ ? **this : std::span<const Ptr>(); }
        Node* node_ = nullptr;
    };

    bool empty() const { return !list_; }
    size_t size() const { return list_.view().size(); }
    // The list as it is now; later changes make a new list and leave this one as it was.
    Snapshot snapshot() const { return list_; }
    List items() const {
        std::span<const Ptr> v = list_.view();
        return List(v.begin(), v.end());
    }

    // A null handler is not added: calling it could only fail.
    void Add(const Ptr& handler) {
        if (!handler) return;
        list_ = Snapshot::Make(list_.view(), kNone, &handler);
    }
    // Takes out the last occurrence; false when the handler is not in the list.
    bool Remove(const Ptr& handler) {
        if (!list_ || !handler) return false;
        std::span<const Ptr> v = list_.view();
        for (size_t i = v.size(); i-- > 0;) {
            if (!SameCallback(v[i], handler)) continue;
            list_ = Snapshot::Make(v, i, nullptr);
            return true;
        }
        return false;
    }
    bool Contains(const Ptr& handler) const {
        for (const Ptr& h : list_.view())
            if (SameCallback(h, handler)) return true;
        return false;
    }
    void Assign(List handlers) {
        std::erase(handlers, nullptr);
        list_ = Snapshot::Make(handlers, kNone, nullptr);
    }
    void Clear() { list_ = Snapshot(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    Snapshot list_;  // empty when there are no handlers
};

// Writes "<what> subscriber failed: <reason>" as an exception line of the framework's log.
void ReportSubscriberFailure(const char* what, const char* reason);

template <class... A>
class Event {
public:
    using Handler = CallbackPtr<void(A...)>;

    void Add(const Handler& h) { handlers_.Add(h); }
    void Remove(const Handler& h) { handlers_.Remove(h); }
    // Remove then add: the handler ends up attached exactly once, last.
    void AddOnce(const Handler& h) {
        while (handlers_.Remove(h)) {
        }
        handlers_.Add(h);
    }
    void Clear() { handlers_.Clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t SubscriberCount() const { return handlers_.size(); }

    // `what` names the event in the log line of a failing subscriber.
    void Raise(const char* what, A... a) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_.snapshot();
        for (const Handler& h : *snapshot) {
            try {
                (*h)(a...);
            } catch (const std::exception& e) {
                ReportSubscriberFailure(what, e.what());
            } catch (...) {
                ReportSubscriberFailure(what, "unknown exception");
            }
        }
    }

private:
    HandlerList<void(A...)> handlers_;
};

}  // namespace GameMain::ECS
