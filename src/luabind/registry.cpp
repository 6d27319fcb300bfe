/*
 * Carries native objects into Lua as userdata and reads them back. The Push*Box functions look in
 * a weak cache for a userdata already made for the object; failing that, they build a box, attach
 * the class's metatable and store it. In the other direction ToBox recognises a box by its
 * metatable, and Resolve casts its pointer up the parent chain. The Registry also holds the bound
 * classes and the dotted paths already split.
 */
#include "luabind/registry.h"

#include <cstring>
#include <new>

#include "engine/log.h"

namespace luabind {

Registry::Registry(lua_State* L) : life_(std::make_shared<StateLife>()) {
    life_->L = L;
    // Weak values: an entry goes when Lua lets go of the userdata, so the cache never keeps one alive.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    cache_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

Registry::~Registry() {
    // LuaRefs share this StateLife, so clearing L turns them all inert at once and their Reset no
    // longer calls into Lua.
    life_->L = nullptr;
}

ClassInfo* Registry::FindDynamic(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

ClassInfo* Registry::Create(TypeKey key, const std::type_info& type, std::string_view name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::string(name);
    info->key = key;
    // byKey_ owns the ClassInfo and byType_ borrows it; its address stays put when either map
    // rehashes.
    ClassInfo* raw = info.get();
    byKey_[key] = std::move(info);
    byType_[std::type_index(type)] = raw;
    return raw;
}

const Registry::PathSegments* Registry::SplitPathAgain(lua_State* L, std::string_view path) {
    // Scripts may call by paths built at run time; past this many the walk just splits the text each time.
    constexpr size_t kMaxCachedPaths = 1024;
    // The slot comes from the text's address: 0x1008 >> 3 is 513, and 513 % 64 is slot 1. Texts
    // that share a slot overwrite each other's memo, which costs only a lookup in paths_.
    PathMemo& memo = pathMemo_[(reinterpret_cast<uintptr_t>(path.data()) >> 3) % pathMemo_.size()];
    if (auto it = paths_.find(path); it != paths_.end()) {
        // The memo points at the map's own key, not the caller's buffer, so a buffer refilled with
        // other text fails the comparison in SplitPath. Elements of an unordered_map keep their
        // address through a rehash.
        memo = {path.data(), path.size(), &it->first, &it->second};
        return &it->second;
    }
    if (paths_.size() >= kMaxCachedPaths) return nullptr;
    PathSegments segments;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        // For "A.B" the first pass takes substr(0, 1), "A", and moves start to 2; the second finds
        // no dot, and npos as the count takes the rest, "B".
        std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // An empty path or a leading, doubled or trailing dot ends here. The references already
        // taken are released, and the path is still cached, as an empty entry, so it is not split
        // again.
        if (segment.empty()) {
            for (int ref : segments.refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
            segments = {};
            break;
        }
        lua_pushlstring(L, segment.data(), segment.size());
        segments.refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        segments.names.emplace_back(segment);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    auto it = paths_.emplace(std::string(path), std::move(segments)).first;
    memo = {path.data(), path.size(), &it->first, &it->second};
    return &it->second;
}

Box* ToBox(lua_State* L, int index, const ClassInfo** cls) {
    // lua_getmetatable pushes nothing when there is no metatable, so this return leaves the stack
    // balanced.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    // Slot 1 of every bridge metatable is its ClassInfo as a light userdata, which scripts cannot make.
    lua_rawgeti(L, -1, 1);
    const ClassInfo* info =
        lua_islightuserdata(L, -1) ? static_cast<const ClassInfo*>(lua_touserdata(L, -1)) : nullptr;
    // Popping before `index` is used again matters: a relative index such as -1 then means the
    // userdata once more.
    lua_pop(L, 2);
    if (!info) return nullptr;
    *cls = info;
    return static_cast<Box*>(lua_touserdata(L, index));
}

void* Resolve(const ClassInfo* cls, const Box* box, TypeKey target) {
    void* p;
    if (box->kind == BoxKind::Handle) {
        engine::Object* object = box->handle.get();
        if (!object) return nullptr;
        // A handle knows the object only as engine::Object*, so it is first cast to the box's own
        // class, where the walk below starts.
        p = cls->fromObject(object);
    } else {
        p = box->ptr;
    }
    // The key is tested before each cast, so p always points to the class `cls` names at that
    // moment. A cast may shift the address, so no level can be skipped.
    for (; cls; cls = cls->parent) {
        if (cls->key == target) return p;
        if (!cls->toParent) return nullptr;
        p = cls->toParent(p);
    }
    return nullptr;
}

const ClassInfo* ClassFor(lua_State* L, TypeKey key, const std::type_info* dynamicType) {
    Registry* registry = RegistryOf(L);
    // The dynamic type's class is used only when it is bound and derives from `key`; otherwise the
    // class bound for `key` itself is returned, or null if there is none.
    if (dynamicType)
        if (const ClassInfo* dynamic = registry->FindDynamic(*dynamicType); dynamic && IsA(dynamic, key))
            return dynamic;
    return registry->Find(key);
}

namespace {

// Pushes the cached userdata for `key` when there is one of a class deriving from `cls` and `kind`;
// otherwise pushes nothing and returns false.
bool PushCached(lua_State* L, const ClassInfo* cls, BoxKind kind) {
    // Stack: cache table, key.
    lua_pushvalue(L, -1);
    if (lua_rawget(L, -3) != LUA_TUSERDATA) {
        lua_pop(L, 1);
        return false;
    }
    const ClassInfo* cached = nullptr;
    Box* box = ToBox(L, -1, &cached);
    // An address alone does not identify an object: a struct and its first member share one, and a
    // freed address can be used again. On a mismatch the caller builds a new box, and StoreCached
    // overwrites the entry.
    if (box && box->kind == kind && IsA(cached, cls->key)) {
        lua_replace(L, -3);  // the userdata takes the cache table's place
        lua_pop(L, 1);
        return true;
    }
    // Only the looked-up value goes; the cache table and key stay for StoreCached.
    lua_pop(L, 1);
    return false;
}

// Stack: cache table, key, new userdata. Leaves only the userdata.
void StoreCached(lua_State* L) {
    // The first push moves the userdata to -2, so the same index copies the key and then the
    // userdata. That leaves the cache table at -5 for lua_rawset.
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -2);
    lua_rawset(L, -5);
    lua_replace(L, -3);
    lua_pop(L, 1);
}

}  // namespace

void PushHandleBox(lua_State* L, engine::Object* object, TypeKey key) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    const ClassInfo* cls = ClassFor(L, key, &typeid(*object));
    if (!cls) return PushUnbound(L, typeid(*object).name());
    // Integer keys for handles cannot collide with the light userdata keys of the other boxes in
    // the same table. Slot 5 with generation 2 gives 5 + 2 * 4294967296 = 8589934597.
    lua_rawgeti(L, LUA_REGISTRYINDEX, RegistryOf(L)->cacheRef());
    // Slot and generation name the object for the life of the process; a reused slot has a new generation.
    lua_pushinteger(L, static_cast<lua_Integer>(object->handleSlot()) |
                           (static_cast<lua_Integer>(object->handleGeneration()) << 32));
    if (PushCached(L, cls, BoxKind::Handle)) return;
    Box* box = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box();
    box->kind = BoxKind::Handle;
    // ptr stays null in a handle box; Resolve asks the handle each time, so a destroyed object
    // yields null.
    box->handle = engine::Ref<engine::Object>(object);
    AttachClass(L, cls);
    StoreCached(L);
}

void PushSharedBox(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity,
                   std::shared_ptr<const void> owner) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, RegistryOf(L)->cacheRef());
    lua_pushlightuserdata(L, const_cast<void*>(identity));
    // On a hit the `owner` passed in is simply dropped, as the cached box holds its own.
    if (PushCached(L, cls, BoxKind::Shared)) return;
    SharedBox* box = new (lua_newuserdatauv(L, sizeof(SharedBox), 0)) SharedBox();
    box->kind = BoxKind::Shared;
    box->ptr = ptr;
    box->owner = std::move(owner);
    AttachClass(L, cls);
    StoreCached(L);
}

void PushPointerBox(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, RegistryOf(L)->cacheRef());
    lua_pushlightuserdata(L, const_cast<void*>(identity));
    // An object cached as Shared does not match here: it gets a separate Pointer box, which takes
    // over the cache entry.
    if (PushCached(L, cls, BoxKind::Pointer)) return;
    Box* box = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box();
    box->kind = BoxKind::Pointer;
    box->ptr = ptr;
    AttachClass(L, cls);
    StoreCached(L);
}

void AttachClass(lua_State* L, const ClassInfo* cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    lua_setmetatable(L, -2);
}

void AttachPlainClass(lua_State* L, const ClassInfo* cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->plainMetatable);
    lua_setmetatable(L, -2);
}

void PushUnbound(lua_State* L, const char* typeName) {
    engine::Log::Error(std::string("luabind: no class is bound for the native type ") + typeName +
                       "; the script sees nil");
    // One value is pushed even on failure, so callers can count on the stack height.
    lua_pushnil(L);
}

std::string DescribeValue(lua_State* L, int index) {
    const ClassInfo* cls = nullptr;
    if (Box* box = ToBox(L, index, &cls)) {
        if (box->kind == BoxKind::Handle && !box->handle.get()) return cls->name + " (destroyed)";
        if (box->kind == BoxKind::Pointer) return cls->name + " (borrowed)";
        return cls->name;
    }
    // Numbers are told apart by subtype: 3 gives "integer", 3.0 gives "float".
    if (lua_type(L, index) == LUA_TNUMBER) return lua_isinteger(L, index) ? "integer" : "float";
    return luaL_typename(L, index);
}

}  // namespace luabind
