// What the bridge keeps per Lua state: the bound classes, the boxes that carry native objects in Lua,
// and the identity cache that gives one native object one userdata.
//
//   TypeKey / TypeKeyOf<T>   one address per C++ type, the identity of a bound class
//   BoxKind, Box             the header of every userdata holding a native object
//   ClassInfo                one bound class: name, parent, Lua tables, casts
//   CallWatch                the state's time limit for calls, and a close waiting for one
//   Registry                 every ClassInfo of one state, reached from any lua_State of it
//   ToBox / Resolve / IsA    reading a box back: which class, which pointer
//   Push*Box                 making (or finding) the userdata for a native object
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace luabind {

using TypeKey = const void*;

template <class T>
struct TypeTag {
    static inline const char key = 0;
};

// The identity of T as a bound class (cv-qualifiers ignored).
template <class T>
inline TypeKey TypeKeyOf() {
    return &TypeTag<std::remove_cv_t<T>>::key;
}

// How a box holds its object.
enum class BoxKind : uint8_t {
    Value,    // a copy lives inside the userdata
    Shared,   // a std::shared_ptr keeps the object alive until Lua collects the box
    Pointer,  // borrowed: native code guarantees the object outlives the state
    Handle,   // an engine::Ref: reads as dead once the engine object is destroyed
};

// Header of every userdata the bridge makes; Shared and Value boxes carry more after it.
struct Box {
    void* ptr = nullptr;                 // Value, Shared, Pointer: the object as its class's C++ type
    engine::Ref<engine::Object> handle;  // Handle
    BoxKind kind = BoxKind::Pointer;
};

struct SharedBox : Box {
    std::shared_ptr<const void> owner;
};

template <class T>
struct ValueBox : Box {
    template <class... A>
    explicit ValueBox(A&&... args) : value(std::forward<A>(args)...) {
        ptr = &value;
        kind = BoxKind::Value;
    }
    T value;
};

struct TypeDesc;
struct Signature;

// The C++ types of the members bound on a class itself (not those it inherits), by member name: one
// signature per overload, one type per property. For the scripts' API file; calls never read them.
struct MemberTypes {
    std::unordered_map<std::string, std::vector<const Signature*>> methods, statics;
    std::unordered_map<std::string, const TypeDesc*> properties, staticProperties;
};

struct ClassInfo {
    std::string name;  // full dotted name, "GameMain.ECS.Matcher"
    TypeKey key = nullptr;
    const ClassInfo* parent = nullptr;
    void* (*toParent)(void*) = nullptr;              // this class's pointer to its parent's
    void* (*fromObject)(engine::Object*) = nullptr;  // engine objects: the Object* as this class
    void (*destroyValue)(Box*) = nullptr;            // a Value box of this class
    bool engineObject = false;   // derives from engine::Object: always carried by a handle
    bool copiedByValue = false;  // pointers and references to it are pushed as copies (math types)
    bool sealed = false;         // a subclass has copied its members
    bool indexByFunction = false;
    // Registry references of the class's Lua tables.
    int metatable = LUA_NOREF;
    // The same metatable without __gc, for copies of trivially destructible types (the math types): with
    // a finalizer on every copy, the collector fell behind the scripts' garbage and memory kept growing.
    int plainMetatable = LUA_NOREF;
    int methods = LUA_NOREF;     // name -> function, inherited ones copied in
    int getters = LUA_NOREF;     // name -> lua_CFunction reading (self, key)
    int setters = LUA_NOREF;     // name -> lua_CFunction reading (self, key, value)
    int classTable = LUA_NOREF;  // the table scripts see under `name`
    int staticGetters = LUA_NOREF;
    int staticSetters = LUA_NOREF;
    MemberTypes types;
};

struct StateLife {
    lua_State* L = nullptr;  // null once the state is closed
};

// The watchdog's limit for the state, and a close that waits for the running call (watchdog.h).
struct CallWatch {
    double limitSeconds = 0;      // the watchdog's limit for outermost calls on this state; 0: none
    bool closeRequested = false;  // State::Close during a call: the state closes when the call returns
    bool closed = false;          // ... and it has: every reference is inert, the memory not freed yet
};

class Registry {
public:
    explicit Registry(lua_State* L);
    ~Registry();

    ClassInfo* Find(TypeKey key) const {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : it->second.get();
    }
    ClassInfo* FindDynamic(const std::type_info& type) const;
    // Every bound class, in no particular order (the Lua API file lists them).
    template <class F>
    void ForEachClass(F&& f) const {
        for (const auto& [key, cls] : byKey_) f(*cls);
    }
    ClassInfo* Create(TypeKey key, const std::type_info& type, std::string_view name);

    const std::shared_ptr<StateLife>& life() const { return life_; }
    int cacheRef() const { return cache_; }

    // Set by the traceback handler, read by the protected call that caught the error.
    std::string lastTraceback;
    CallWatch watch;

    // A dotted path already split: each segment as a registry reference to its interned Lua string (for
    // raw lookups) and as text (for lua_getfield, whose string cache knows a stable address), so a path
    // the game calls every frame is walked without splitting or hashing it again. Empty when a segment is
    // empty (the path names nothing); null past the cache's size.
    struct PathSegments {
        std::vector<int> refs;
        std::vector<std::string> names;
        // The walkers RootedCalls made for the path (path.h), one set per root: with or without the root
        // first, with 0 or 1 result.
        struct Rooted {
            const void* owner = nullptr;
            int walkers[4] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};
        };
        mutable std::vector<Rooted> rooted;
        bool empty() const { return refs.empty(); }
    };
    const PathSegments* SplitPath(lua_State* L, std::string_view path) {
        const PathMemo& memo = pathMemo_[(reinterpret_cast<uintptr_t>(path.data()) >> 3) % pathMemo_.size()];
        if (memo.data == path.data() && memo.size == path.size() &&
            std::char_traits<char>::compare(memo.text->data(), path.data(), path.size()) == 0)
            return memo.segments;
        return SplitPathAgain(L, path);
    }

private:
    const PathSegments* SplitPathAgain(lua_State* L, std::string_view path);

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, PathSegments, TextHash, std::equal_to<>> paths_;
    // In front of paths_, a few entries found by the address of the caller's text (a literal or a
    // long-lived string), confirmed by comparing the text: no hashing of the path on a hit.
    struct PathMemo {
        const char* data = nullptr;
        size_t size = 0;
        const std::string* text = nullptr;
        const PathSegments* segments = nullptr;
    };
    std::array<PathMemo, 64> pathMemo_{};
    std::unordered_map<TypeKey, std::unique_ptr<ClassInfo>> byKey_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::shared_ptr<StateLife> life_;
    int cache_ = LUA_NOREF;
};

// The registry of the state L belongs to (any thread of it). Null for a state the bridge did not make.
inline Registry* RegistryOf(lua_State* L) {
    return *static_cast<Registry**>(lua_getextraspace(L));
}

// The box at `index` and its class, or null when the value is not a bridge userdata.
Box* ToBox(lua_State* L, int index, const ClassInfo** cls);

// `cls` is `key` or derives from it.
inline bool IsA(const ClassInfo* cls, TypeKey key) {
    for (; cls; cls = cls->parent)
        if (cls->key == key) return true;
    return false;
}

// The object of `box` (of class `cls`) as a pointer to class `target`; null when the class does not
// derive from `target` or the handle is dead.
void* Resolve(const ClassInfo* cls, const Box* box, TypeKey target);

// The most derived bound class for an object of static type `key` and dynamic type `dynamicType`.
const ClassInfo* ClassFor(lua_State* L, TypeKey key, const std::type_info* dynamicType);

// Pushes the userdata for an engine object (a cached one when Lua already holds it); nil for null.
void PushHandleBox(lua_State* L, engine::Object* object, TypeKey key);
// Pushes a box for a shared or borrowed object. `identity` is the most derived address (the cache
// key); `ptr` is the object as `cls`'s type.
void PushSharedBox(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity,
                   std::shared_ptr<const void> owner);
void PushPointerBox(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity);
// Gives the userdata on top of the stack the metatable of `cls` (after its box is constructed, so a
// failed construction never reaches __gc).
void AttachClass(lua_State* L, const ClassInfo* cls);
// The same for a copy that needs no destructor: the metatable without __gc.
void AttachPlainClass(lua_State* L, const ClassInfo* cls);

// Logs that a native type has no bound class and pushes nil (pushing must not raise).
void PushUnbound(lua_State* L, const char* typeName);

// "GameObject", "Vector3", "nil", "number" ...: what a value is, for error messages.
std::string DescribeValue(lua_State* L, int index);

}  // namespace luabind
