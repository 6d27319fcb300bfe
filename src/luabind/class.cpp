/*
 * Builds and serves the Lua side of each bound class. OpenClass creates a ClassInfo per native
 * type along with its registry-held tables: methods, getters and setters for objects, static
 * accessors for the class table, and two metatables. The Add functions, called by the Class
 * template, fill those tables, and SetBase copies a base's instance members down, which is why a
 * base must be complete first. At run time the metamethods answer reads and writes from the same
 * tables, while statics are found by walking the parent chain. The helpers at the end turn failed
 * argument checks into script errors.
 */
#include "luabind/class.h"

#include <string>

#include "engine/log.h"
#include "luabind/path.h"
#include "luabind/state.h"

namespace luabind {

namespace {

void PushRef(lua_State* L, int ref) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

// luaL_ref pops the table and the registry keeps it alive; the returned integer is how the rest of
// the code reaches it again.
int NewTableRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

const ClassInfo* UpvalueClass(lua_State* L, int upvalue) {
    return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(upvalue)));
}

// Calls a getter or setter stored as a light C function in the table at the top of the stack's key.
// Stack on entry: self, key [, value]; the accessor table's entry is looked up by the key.
lua_CFunction FindAccessor(lua_State* L, int tableIndex) {
    // The key must be at stack index 2. tableIndex must be absolute or an upvalue index, because
    // this push would shift a relative one. Only the bare function pointer is returned, so an
    // accessor cannot rely on upvalues of its own.
    lua_pushvalue(L, 2);
    lua_CFunction fn = lua_rawget(L, tableIndex) == LUA_TFUNCTION ? lua_tocfunction(L, -1) : nullptr;
    lua_pop(L, 1);
    return fn;
}

// __index of objects whose class has properties: methods first (the common case), then getters.
// Upvalues: methods, getters.
int InstanceIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    // SetBase copied inherited methods into this table, so one raw lookup covers the whole base
    // chain.
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    if (lua_CFunction get = FindAccessor(L, lua_upvalueindex(2))) {
        lua_settop(L, 2);
        return get(L);
    }
    lua_pushnil(L);
    return 1;
}

// Names a key for an error message without converting it: the key "hp" gives hp, the key 3 gives
// (number).
std::string KeyText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) return lua_tostring(L, index);
    return std::string("(") + luaL_typename(L, index) + ")";
}

// __newindex of objects. Upvalues: setters, getters, class.
int InstanceNewIndex(lua_State* L) {
    if (lua_CFunction set = FindAccessor(L, lua_upvalueindex(1))) {
        // The setter finds self in slot 1, the key in 2 and the new value in 3; Class instantiates
        // its setter thunks with 3 for this layout.
        lua_settop(L, 3);
        set(L);
        return 0;
    }
    const ClassInfo* cls = UpvalueClass(L, 3);
    // A getter without a setter marks a read-only property, so the script gets a more exact
    // message than for an unknown name.
    if (FindAccessor(L, lua_upvalueindex(2)))
        RaiseError(L, "property '" + KeyText(L, 2) + "' of " + cls->name + " is read-only");
    RaiseError(L, cls->name + " has no field '" + KeyText(L, 2) + "' to set");
}

// __index of class tables: static properties, then instance methods (T.F(obj)), then the base class.
// Upvalue: class.
int StaticIndex(lua_State* L) {
    const ClassInfo* cls = UpvalueClass(L, 1);
    PushRef(L, cls->staticGetters);
    // PushRef has just put the getter table on top, so lua_gettop gives its absolute index, which
    // stays right when FindAccessor pushes the key.
    lua_CFunction get = FindAccessor(L, lua_gettop(L));
    lua_pop(L, 1);
    if (get) {
        lua_settop(L, 2);
        return get(L);
    }
    PushRef(L, cls->methods);
    lua_pushvalue(L, 2);
    // The methods table includes inherited methods, so an instance method of a base is found
    // before a static of the same name in the base's class table.
    if (lua_rawget(L, -2) != LUA_TNIL) return 1;
    if (cls->parent) {
        PushRef(L, cls->parent->classTable);
        lua_pushvalue(L, 2);
        // A non-raw read, so the base's own StaticIndex runs when its class table lacks the name,
        // and the search climbs one class per call.
        lua_gettable(L, -2);
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

// __newindex of class tables: static setters (inherited ones too); other names become plain fields,
// so scripts may extend a class table. Upvalue: class.
int StaticNewIndex(lua_State* L) {
    for (const ClassInfo* cls = UpvalueClass(L, 1); cls; cls = cls->parent) {
        PushRef(L, cls->staticSetters);
        lua_CFunction set = FindAccessor(L, lua_gettop(L));
        lua_pop(L, 1);
        if (set) {
            lua_settop(L, 3);
            set(L);
            return 0;
        }
        // The getter is checked before moving to the parent, so a read-only static property in a
        // subclass hides a writable one of the same name in its base.
        PushRef(L, cls->staticGetters);
        lua_CFunction get = FindAccessor(L, lua_gettop(L));
        lua_pop(L, 1);
        if (get) RaiseError(L, "static property '" + KeyText(L, 2) + "' of " + cls->name + " is read-only");
    }
    lua_settop(L, 3);
    // A raw write, since a normal one would call this metamethod again. The field lands in the
    // class table and not in methods, so T.name and subclass tables see it but objects do not.
    lua_rawset(L, 1);
    return 0;
}

// __call of class tables: T(...) is T.New(...). Upvalue: the constructor.
int CallConstructor(lua_State* L) {
    // Drops the class table that Lua passes first to __call, so the factory finds its arguments
    // from index 1, just as in T.New(...).
    lua_remove(L, 1);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

int BoxGc(lua_State* L) {
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, 1, &cls);
    if (!box) return 0;
    if (box->kind == BoxKind::Shared) {
        static_cast<SharedBox*>(box)->owner.reset();
        box->kind = BoxKind::Pointer;  // a box resurrected by another finalizer reads as empty
        box->ptr = nullptr;
    } else if (box->kind == BoxKind::Value && cls->destroyValue) {
        // Class sets destroyValue only for types with a non-trivial destructor. Changing the kind
        // afterwards keeps a second finalizer run from destroying the value twice.
        cls->destroyValue(box);
        box->kind = BoxKind::Pointer;
        box->ptr = nullptr;
    }
    return 0;
}

// Two userdata for one native object (pushed as unrelated classes, or one dead handle and its
// replacement being compared) are equal when they name the same object.
int BoxEq(lua_State* L) {
    const ClassInfo* a = nullptr;
    const ClassInfo* b = nullptr;
    Box* x = ToBox(L, 1, &a);
    Box* y = ToBox(L, 2, &b);
    bool same = false;
    // Value boxes are not compared here, so two separate copies are unequal unless the class
    // supplies its own __eq through AddMeta. Lua settles a box compared with itself without
    // calling __eq.
    if (x && y && x->kind == y->kind) {
        if (x->kind == BoxKind::Handle)
            same = x->handle == y->handle;
        else if (x->kind != BoxKind::Value)
            same = x->ptr == y->ptr;
    }
    lua_pushboolean(L, same);
    return 1;
}

int BoxToString(lua_State* L) {
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, 1, &cls);
    if (!box) return luaL_error(L, "not a bound object");
    if (box->kind == BoxKind::Handle) {
        engine::Object* object = box->handle.get();
        // A dead handle still gives a text instead of an error, so scripts can print an object
        // that has been destroyed.
        if (!object) {
            lua_pushfstring(L, "%s (destroyed)", cls->name.c_str());
            return 1;
        }
        lua_pushfstring(L, "%s: %d", cls->name.c_str(), object->GetInstanceID());
        return 1;
    }
    lua_pushfstring(L, "%s: %p", cls->name.c_str(), box->ptr);
    return 1;
}

// The plain metatable mirrors the metatable but for __gc; called after every change of the metatable.
void SyncPlainMetatable(lua_State* L, ClassInfo* cls) {
    // Lua marks a userdata for finalization only if its metatable has __gc when it is set, so
    // objects given this table cost the collector no finalizer call.
    PushRef(L, cls->plainMetatable);
    lua_pushnil(L);
    while (lua_next(L, -2)) {  // empty it first: a field may have been replaced
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, -4);
    }
    PushRef(L, cls->metatable);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // The type test must come first: slot 1 has an integer key, and lua_tostring would turn
        // that key into a string in place and confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && std::string_view(lua_tostring(L, -2)) == "__gc") {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 2);
}

// Switches __index from the plain methods table to InstanceIndex. The closure holds the live
// tables, not copies, so methods and getters added later are seen without another call.
void SetIndexFunction(lua_State* L, ClassInfo* cls) {
    PushRef(L, cls->metatable);
    PushRef(L, cls->methods);
    PushRef(L, cls->getters);
    lua_pushcclosure(L, InstanceIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    cls->indexByFunction = true;
    SyncPlainMetatable(L, cls);
}

// Entries of the source overwrite those of the same name in the target. This is why Base must
// precede a class's own members: a base F copied later would replace the subclass's F.
void CopyTable(lua_State* L, int from, int to) {
    PushRef(L, to);
    PushRef(L, from);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 2);
}

// These keys are set per class and are neither inherited nor replaceable. __eq and __tostring are
// left out on purpose of the list, so a class may override the defaults and pass them on.
bool IsBridgeKey(const char* key) {
    static const char* const kOwn[] = {"__index", "__newindex", "__name", "__metatable", "__gc"};
    for (const char* own : kOwn)
        if (std::string_view(key) == own) return true;
    return false;
}

// Only logs; the caller still adds the member to this class. Static members need no such check,
// because subclasses look them up through the parent at the time of access.
void CheckOpen(const ClassInfo* cls, const char* name) {
    if (cls->sealed)
        engine::Log::Error("luabind: " + cls->name + "." + name +
                           " was added after a subclass copied the members of " + cls->name +
                           "; the subclass does not have it");
}

}  // namespace

namespace detail {

// class.h only forward-declares State, so its constructor template reaches the lua_State through
// this function.
lua_State* StateOf(State& state) {
    return state.L();
}

// Classes are identified by type key, not by name. Reopening returns the existing ClassInfo and
// does not publish the table under a second name.
ClassInfo* OpenClass(lua_State* L, TypeKey key, const std::type_info& type, std::string_view name) {
    Registry* registry = RegistryOf(L);
    if (ClassInfo* existing = registry->Find(key)) {
        if (existing->name != name)
            engine::Log::Error("luabind: " + existing->name + " is bound again as " + std::string(name) +
                               "; it keeps its first name");
        return existing;
    }
    ClassInfo* cls = registry->Create(key, type, name);
    cls->methods = NewTableRef(L);
    cls->getters = NewTableRef(L);
    cls->setters = NewTableRef(L);
    cls->staticGetters = NewTableRef(L);
    cls->staticSetters = NewTableRef(L);

    lua_newtable(L);  // the metatable of objects
    // The metatable and the closures below keep this raw pointer, so the ClassInfo must stay at
    // the same address for as long as scripts can reach them.
    lua_pushlightuserdata(L, cls);
    lua_rawseti(L, -2, 1);
    lua_pushstring(L, cls->name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pushstring(L, cls->name.c_str());
    lua_setfield(L, -2, "__metatable");  // scripts see the class name, never the bridge's table
    PushRef(L, cls->methods);
    lua_setfield(L, -2, "__index");  // a plain table until the class has properties: the fastest lookup
    // The push order sets the upvalue numbers InstanceNewIndex reads: setters 1, getters 2, class
    // 3.
    PushRef(L, cls->setters);
    PushRef(L, cls->getters);
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, InstanceNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, BoxGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, BoxEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, BoxToString);
    lua_setfield(L, -2, "__tostring");
    cls->metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    cls->plainMetatable = NewTableRef(L);
    SyncPlainMetatable(L, cls);

    lua_newtable(L);  // the class table
    lua_newtable(L);
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, StaticNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    // luaL_ref pops one copy and SetGlobalPath needs the other. The registry reference keeps the
    // class table reachable for subclasses even if a script overwrites the global.
    lua_pushvalue(L, -1);
    cls->classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    SetGlobalPath(L, name);
    return cls;
}

void SetBase(lua_State* L, ClassInfo* cls, TypeKey base, void* (*toParent)(void*)) {
    ClassInfo* parent = RegistryOf(L)->Find(base);
    if (!parent) {
        engine::Log::Error("luabind: the base class of " + cls->name + " must be bound before it");
        return;
    }
    // Naming the same base again is harmless, as happens when a class is reopened; a different
    // base is logged and the first one stays.
    if (cls->parent) {
        if (cls->parent != parent)
            engine::Log::Error("luabind: " + cls->name + " already has the base " + cls->parent->name);
        return;
    }
    cls->parent = parent;
    // Converts an object address held as void* from this class to its base; a plain reuse of the
    // pointer would be wrong where the base subobject lies at another address.
    cls->toParent = toParent;
    cls->copiedByValue = cls->copiedByValue || parent->copiedByValue;
    parent->sealed = true;
    CopyTable(L, parent->methods, cls->methods);
    CopyTable(L, parent->getters, cls->getters);
    CopyTable(L, parent->setters, cls->setters);
    if (parent->indexByFunction) SetIndexFunction(L, cls);
    // Operators and other metamethods of the base hold for the subclass.
    PushRef(L, cls->metatable);
    PushRef(L, parent->metatable);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // Skips the integer slot 1 too: copying it would replace the subclass's ClassInfo with its
        // parent's.
        if (lua_type(L, -2) == LUA_TSTRING && !IsBridgeKey(lua_tostring(L, -2))) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    // SetIndexFunction may have synced already, but before the operators were copied, so the
    // mirror has to be rebuilt.
    SyncPlainMetatable(L, cls);
}

// Stores into the table that __index already uses, so no metatable sync is needed. Adding a name
// again replaces both its function and its recorded types.
void AddMethod(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn, Signatures types) {
    CheckOpen(cls, name);
    cls->types.methods[name] = types;
    PushRef(L, cls->methods);
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// A method of the same name, inherited ones included, hides the getter, since InstanceIndex tries
// methods first.
void AddProperty(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction get, lua_CFunction set,
                 const TypeDesc* type) {
    CheckOpen(cls, name);
    cls->types.properties[name] = type;
    PushRef(L, cls->getters);
    lua_pushcfunction(L, get);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    PushRef(L, cls->setters);
    // Storing nil also erases a setter copied from the base, so a property redeclared without one
    // becomes read-only in the subclass.
    if (set)
        lua_pushcfunction(L, set);
    else
        lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    if (!cls->indexByFunction) SetIndexFunction(L, cls);
}

void AddStaticMethod(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn, Signatures types) {
    cls->types.statics[name] = types;
    // Goes straight into the class table, so reading T.name finds it without running StaticIndex.
    PushRef(L, cls->classTable);
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void AddStaticProperty(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction get, lua_CFunction set,
                       const TypeDesc* type) {
    cls->types.staticProperties[name] = type;
    PushRef(L, cls->staticGetters);
    lua_pushcfunction(L, get);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    PushRef(L, cls->staticSetters);
    if (set)
        lua_pushcfunction(L, set);
    else
        lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Refuses the keys the bridge depends on; replacing __gc, for example, would leave shared owners
// unreleased.
void AddMeta(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn) {
    if (IsBridgeKey(name)) {
        engine::Log::Error(std::string("luabind: ") + name + " of " + cls->name + " belongs to the bridge");
        return;
    }
    PushRef(L, cls->metatable);
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    SyncPlainMetatable(L, cls);
}

void SetConstructor(lua_State* L, ClassInfo* cls, lua_CFunction fn, Signatures types) {
    AddStaticMethod(L, cls, "New", fn, types);
    // __call goes into the class table's metatable, where Lua looks for it. It is not inherited:
    // Sub.New(...) can reach a base's factory through StaticIndex, but Sub(...) needs a
    // constructor bound on Sub itself.
    PushRef(L, cls->classTable);
    lua_getmetatable(L, -1);
    lua_pushcfunction(L, fn);
    lua_pushcclosure(L, CallConstructor, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

}  // namespace detail

// Falls back to the compiler's own type name, which may be mangled, when there is no registry or
// the type is not bound.
const char* BoundClassName(lua_State* L, TypeKey key, const std::type_info& type) {
    if (Registry* registry = RegistryOf(L))
        if (const ClassInfo* cls = registry->Find(key)) return cls->name.c_str();
    return type.name();
}

void ArgError(lua_State* L, int index, const char* expected) {
    std::string message = std::string(expected) + " expected, got " + DescribeValue(L, index);
    // For a call written obj:F(x), Lua leaves self out of the count, so a wrong x at stack index 2
    // is reported as argument #1.
    luaL_argerror(L, index, message.c_str());
    __builtin_unreachable();
}

// The offending element must be on top of the stack when this is called, while index names the
// argument that holds the table.
void SequenceError(lua_State* L, int index, lua_Integer element, const char* expected) {
    std::string message = std::string("table of ") + expected + " expected, element " +
                          std::to_string(element) + " is " + DescribeValue(L, -1);
    luaL_argerror(L, index, message.c_str());
    __builtin_unreachable();
}

void SelfError(lua_State* L, TypeKey key) {
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, 1, &cls);
    const char* expected = BoundClassName(L, key, typeid(void));
    // Reports a destroyed object only if its class would have fitted; a dead handle of an
    // unrelated class gets the ordinary type error.
    if (box && box->kind == BoxKind::Handle && !box->handle.get() && IsA(cls, key))
        RaiseError(L, "attempt to use a destroyed " + cls->name);
    ArgError(L, 1, expected);
}

void OverloadError(lua_State* L) {
    std::string types;
    for (int i = 1, top = lua_gettop(L); i <= top; ++i) {
        if (i > 1) types += ", ";
        types += DescribeValue(L, i);
    }
    lua_Debug ar;
    const char* name = nullptr;
    // Level 0 is the running C function. Lua finds its name from the calling code, so it can be
    // null, and the message then shows '?'.
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar)) name = ar.name;
    RaiseError(L, std::string("no overload of '") + (name ? name : "?") + "' takes (" + types + ")");
}

}  // namespace luabind
