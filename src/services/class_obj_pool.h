// Pools of plain objects, one pool per class.
//
//   PooledClassObject    base of poolable objects: usingSeq (0 while idle), holder, OnUse/OnRelease,
//   Release() IObjPoolCtrl         what a pooled object knows of its pool: Release(obj) ClassObjPoolBase the
//   idle list (last in, first out), the hand-out counter, the list's capacity ClassObjPool<T>      the one
//   pool of T, made on the first Get()
//
// A pool owns its idle objects; an object in use is owned by whoever got it, as a plain pointer, until
// it calls Release() (or the pool's Release) and the pool takes it back. Main thread only.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace Scripts {

class IObjPoolCtrl;

class PooledClassObject {
public:
    virtual ~PooledClassObject() = default;

    // The sequence number of the current use; 0 while idle.
    int usingSeq = 0;
    // The pool that handed the object out; null while idle.
    IObjPoolCtrl* holder = nullptr;

    virtual void OnUse() {}
    virtual void OnRelease() {}
    // Back to the pool that handed it out; an idle object's Release does nothing.
    void Release();
};

class IObjPoolCtrl {
public:
    virtual ~IObjPoolCtrl() = default;
    virtual void Release(PooledClassObject* obj) = 0;
};

class ClassObjPoolBase : public IObjPoolCtrl {
public:
    ClassObjPoolBase() { pool.reserve(128); }

    size_t capacity() const { return pool.capacity(); }
    // Room for that many idle objects; the list only ever grows, so a smaller value changes nothing.
    void set_capacity(size_t value) { pool.reserve(value); }
    size_t idleCount() const { return pool.size(); }

protected:
    int m_reqSeq = 0;  // hand-outs so far
    std::vector<std::unique_ptr<PooledClassObject>> pool;
};

template <class T>
class ClassObjPool : public ClassObjPoolBase {
    static_assert(std::is_base_of_v<PooledClassObject, T>, "pooled classes derive from PooledClassObject");

public:
    // An idle object (the one released last) or a new one; its OnUse() has run.
    static T* Get() {
        if (!m_instance) m_instance.reset(new ClassObjPool<T>());
        return m_instance->Take();
    }
    // The pool of T, null before the first Get().
    static ClassObjPool<T>* Instance() { return m_instance.get(); }

    void Release(PooledClassObject* obj) override {
        if (!obj) return;
        obj->usingSeq = 0;
        obj->holder = nullptr;
        pool.emplace_back(obj);
    }

private:
    T* Take() {
        T* obj;
        if (pool.empty()) {
            obj = new T();
        } else {
            obj = static_cast<T*>(pool.back().release());
            pool.pop_back();
        }
        obj->usingSeq = ++m_reqSeq;
        obj->holder = this;
        obj->OnUse();
        return obj;
    }

    static inline std::unique_ptr<ClassObjPool<T>> m_instance;
};

inline void PooledClassObject::Release() {
    if (!holder) return;
    OnRelease();
    holder->Release(this);
}

}  // namespace Scripts
