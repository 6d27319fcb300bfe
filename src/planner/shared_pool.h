// SharedPool<T>: a process-wide stack of free objects behind a lock, with a share of free objects per
// thread in front of it.
//
// Planner workers take and give back search nodes and states by the thousand per plan. What a thread
// gives back stays in its own share, so its next search reuses objects that are still in its core's
// cache and never meets the other workers, neither on the lock nor on the objects' memory; a thread
// takes from the shared stack (in batches) only when its share runs dry, and gives half of its share
// back only when it grows past kMaxLocal (a thread that frees what others made). A thread's share goes
// back to the shared stack when the thread ends. Objects are never freed while pooled except by
// Replace (warm-up), which frees the shared stack's and the calling thread's free objects.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace Oruvel {

template <class T>
class SharedPool {
public:
    // A free object, or null when the pool is empty.
    static T* Pop() {
        Local& local = Mine();
        if (local.free.empty()) local.Take();
        if (local.free.empty()) return nullptr;
        T* object = local.free.back();
        local.free.pop_back();
        return object;
    }

    static void Push(T* object) {
        Local& local = Mine();
        local.free.push_back(object);
        if (local.free.size() > kMaxLocal) local.Give(local.free.size() / 2);
    }

    // The free objects become `fresh`; the ones there were are freed.
    static void Replace(std::vector<T*> fresh) {
        {
            std::lock_guard<std::mutex> guard(Shared().lock);
            Shared().free.swap(fresh);
        }
        for (T* object : fresh) delete object;
        Local& local = Mine();
        for (T* object : local.free) delete object;
        local.free.clear();
    }

    // Free objects in the shared stack and in the calling thread's share.
    static int Count() {
        std::lock_guard<std::mutex> guard(Shared().lock);
        return static_cast<int>(Shared().free.size() + Mine().free.size());
    }

private:
    static constexpr size_t kBatch = 32;
    static constexpr size_t kMaxLocal = 16384;

    struct Stack {
        std::mutex lock;
        std::vector<T*> free;
    };

    struct Local {
        ~Local() { Give(free.size()); }
        void Take() {
            Stack& shared = Shared();
            std::lock_guard<std::mutex> guard(shared.lock);
            size_t n = std::min(kBatch, shared.free.size());
            free.insert(free.end(), shared.free.end() - static_cast<long>(n), shared.free.end());
            shared.free.resize(shared.free.size() - n);
        }
        void Give(size_t n) {
            Stack& shared = Shared();
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.free.insert(shared.free.end(), free.end() - static_cast<long>(n), free.end());
            free.resize(free.size() - n);
        }
        std::vector<T*> free;
    };

    static Stack& Shared() {
        static Stack* stack = new Stack();  // outlives every thread's share
        return *stack;
    }
    static Local& Mine() {
        thread_local Local local;
        return local;
    }
};

}  // namespace Oruvel
