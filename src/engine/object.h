// Engine objects and the handles that point at them.
//
//   Object        base of scene objects and components: instance id, handle slot
//   Ref<T>        a versioned handle; reads as null once its object has been destroyed
//   ObjectTable   the process-wide slot table behind the handles (main thread only)
//
// The engine owns every Object. Everyone else keeps a Ref, which costs one table read to follow and can
// never dangle: destroying an object bumps its slot's generation, so every old handle misses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process, never reused.
    int GetInstanceID() const { return instanceId_; }
    // What kind of engine object this is, without a cast.
    virtual GameObject* AsGameObject() { return nullptr; }
    virtual Component* AsComponent() { return nullptr; }

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    int instanceId_;
    uint32_t slot_;
    uint32_t generation_;
};

class ObjectTable {
public:
    struct Slot {
        Object* object;
        uint32_t generation;
    };

    // Inline: every handle read goes through here.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    friend class Object;
    static void Acquire(Object* object, uint32_t& slot, uint32_t& generation);
    static void Release(uint32_t slot);

    // Constant-initialised, so objects made during static initialisation find the table ready and a
    // handle read needs no first-use check; slot 0 (null handles) is the static one until it grows.
    static inline constinit Slot nullSlot_{nullptr, 0};
    static inline constinit Slot* slots_ = &nullSlot_;
    static inline constinit uint32_t size_ = 1;
    static inline constinit uint32_t capacity_ = 1;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {
        if (object) {
            slot_ = object->handleSlot();
            generation_ = object->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<const T*>(other.get())) {}

    T* get() const { return static_cast<T*>(ObjectTable::Resolve(slot_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // Same slot and generation: the same object, or both null or dead.
    bool operator==(const Ref& o) const {
        return (slot_ == o.slot_ && generation_ == o.generation_) || (!get() && !o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    uint32_t slot_ = 0;  // slot 0 is never handed out, so a default handle is null
    uint32_t generation_ = 0;
};

}  // namespace engine
