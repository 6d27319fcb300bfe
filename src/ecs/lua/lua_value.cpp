/*
 * Carries dynamic values between C++ and Lua and gives the boxed numbers their operators.
 * RegisterValueBindings has to run first: it registers the classes, fills the metatables of both
 * boxes and sets the globals that make boxes. From then on PushValue and ToValue convert in the
 * two directions, while the operators unwrap boxes, let Lua compute and leave one plain result.
 * Lua values with no native counterpart travel inside a LuaValueObject, which holds a reference to
 * them.
 */
#include "ecs/lua/lua_value.h"

#include <cmath>
#include <limits>

#include "luabind/luabind.h"

namespace GameMain::ECS {
namespace {

// Reads an operand as a double, boxed or not. Something that is no box and cannot be converted to
// a number gives 0, as lua_tonumber does.
double NumberOf(lua_State* L, int index) {
    if (auto* i = luabind::ToObject<Int64Box>(L, index)) return static_cast<double>(i->value);
    if (auto* s = luabind::ToObject<SingleBox>(L, index)) return s->value;
    return lua_tonumber(L, index);
}

// True for Lua's integer subtype and for Int64Box. A float such as 3.0 or a numeric string is not,
// so it sends Arith down the float path.
bool IsInt64Like(lua_State* L, int index) {
    return lua_isinteger(L, index) || luabind::ToObject<Int64Box>(L, index) != nullptr;
}

lua_Integer IntegerOf(lua_State* L, int index) {
    if (auto* i = luabind::ToObject<Int64Box>(L, index)) return i->value;
    return lua_tointeger(L, index);
}

// Arithmetic of boxes: integers stay integers when both sides are integral (Int64 or Lua integers).
template <int Op>
int Arith(lua_State* L) {
    // Division and power take the float path even for two integers: Int64(7) / 2 pushes 7.0 and
    // 2.0 and gives 3.5, while Int64(7) // 2 stays integral and gives 3.
    if (IsInt64Like(L, 1) && IsInt64Like(L, 2) && Op != LUA_OPDIV && Op != LUA_OPPOW) {
        lua_pushinteger(L, IntegerOf(L, 1));
        lua_pushinteger(L, IntegerOf(L, 2));
    } else {
        lua_pushnumber(L, NumberOf(L, 1));
        lua_pushnumber(L, NumberOf(L, 2));
    }
    lua_arith(L, Op);
    return 1;
}

int Unm(lua_State* L) {
    if (auto* i = luabind::ToObject<Int64Box>(L, 1)) lua_pushinteger(L, -i->value);
    else lua_pushnumber(L, -NumberOf(L, 1));
    return 1;
}

// Both sides are compared as doubles, so Int64(3) == Single(3) holds. Lua calls __eq only for two
// userdata or two tables, so Int64(3) == 3 does not get here and is false.
template <int Op>
int Compare(lua_State* L) {
    lua_pushnumber(L, NumberOf(L, 1));
    lua_pushnumber(L, NumberOf(L, 2));
    lua_pushboolean(L, lua_compare(L, -2, -1, Op));
    return 1;
}

int ToText(lua_State* L) {
    Value v = ToValue(L, 1);
    std::string s = v.ToString();
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

int Concat(lua_State* L) {
    for (int i = 1; i <= 2; ++i) {
        // Boxes become the same text as in ToText; other operands are pushed unchanged and left to
        // lua_concat. Indices 1 and 2 count from the bottom of the stack, so the pushes do not
        // shift them.
        if (luabind::ToObject<Int64Box>(L, i) || luabind::ToObject<SingleBox>(L, i)) {
            std::string s = ToValue(L, i).ToString();
            lua_pushlstring(L, s.data(), s.size());
        } else {
            lua_pushvalue(L, i);
        }
    }
    lua_concat(L, 2);
    return 1;
}

int ToNumber(lua_State* L) {
    if (auto* i = luabind::ToObject<Int64Box>(L, 1)) lua_pushinteger(L, i->value);
    else lua_pushnumber(L, NumberOf(L, 1));
    return 1;
}

int MakeInt64(lua_State* L) {
    Int64Box box;
    // Integers are taken as they are, since the double path below would round values beyond 2^53.
    if (lua_isinteger(L, 1)) box.value = lua_tointeger(L, 1);
    else if (auto* i = luabind::ToObject<Int64Box>(L, 1)) box.value = i->value;
    else if (lua_type(L, 1) == LUA_TSTRING) {
        try {
            box.value = ParseInt64(lua_tostring(L, 1));
        } catch (const FormatError& e) {
            return luaL_error(L, "%s", e.what());
        }
    } else {
        double d = NumberOf(L, 1);
        // The upper bound is 2^63 and is excluded, because the largest int64 is one less. The test
        // is negated so that NaN, which fails both comparisons, is refused too. The cast that
        // follows drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) return luaL_error(L, "Int64: %f is out of range", d);
        box.value = static_cast<int64_t>(d);
    }
    luabind::PushValue(L, box);
    return 1;
}

int MakeSingle(lua_State* L) {
    SingleBox box;
    if (lua_type(L, 1) == LUA_TSTRING) {
        try {
            box.value = ParseSingle(lua_tostring(L, 1));
        } catch (const FormatError& e) {
            return luaL_error(L, "%s", e.what());
        }
    } else {
        box.value = static_cast<float>(NumberOf(L, 1));
    }
    luabind::PushValue(L, box);
    return 1;
}

void AddNumberMeta(lua_State* L) {
    // On the metatable at the top of the stack.
    static const luaL_Reg meta[] = {{"__add", Arith<LUA_OPADD>},   {"__sub", Arith<LUA_OPSUB>},
                                    {"__mul", Arith<LUA_OPMUL>},   {"__div", Arith<LUA_OPDIV>},
                                    {"__mod", Arith<LUA_OPMOD>},   {"__idiv", Arith<LUA_OPIDIV>},
                                    {"__pow", Arith<LUA_OPPOW>},   {"__unm", Unm},
                                    {"__eq", Compare<LUA_OPEQ>},   {"__lt", Compare<LUA_OPLT>},
                                    {"__le", Compare<LUA_OPLE>},   {"__tostring", ToText},
                                    {"__concat", Concat},          {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
}

}  // namespace

std::string LuaValueObject::ClassName() const {
    switch (ref_.type()) {
        case LUA_TTABLE: return "LuaTable";
        case LUA_TFUNCTION: return "LuaFunction";
        case LUA_TUSERDATA: return "LuaUserdata";
        case LUA_TTHREAD: return "LuaThread";
        default: return "LuaValue";
    }
}

std::string LuaValueObject::ToString() const {
    lua_State* L = ref_.state();
    if (!L) return ClassName();
    ref_.Push(L);
    // luaL_tolstring honours __tostring and pushes its text above the value, hence the pop of two.
    // The text is copied before that, as its pointer is only good while the string is on the
    // stack.
    std::string s = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return s;
}

bool LuaValueObject::Equals(const ValueObject& other) const {
    auto* o = dynamic_cast<const LuaValueObject*>(&other);
    return o && o->ref_ == ref_;
}

void RegisterValueBindings(luabind::State& state) {
    lua_State* L = state.L();
    luabind::Class<Int64Box>(L, "GameMain.ECS.Int64Box").CopiedByValue().RawMethod("ToNumber", ToNumber);
    luabind::Class<SingleBox>(L, "GameMain.ECS.SingleBox").CopiedByValue().RawMethod("ToNumber", ToNumber);
    luabind::Class<ValueObject>(L, "GameMain.ECS.ValueObject")
        .Method<&ValueObject::ClassName>("ClassName")
        .Method<&ValueObject::ToString>("ToString");
    // The boxes' metatables get the number operators; globals Int64 and Single make boxes.
    luabind::PushValue(L, Int64Box{});
    // The default box is pushed just to reach its metatable. lua_getmetatable pushes nothing when
    // there is none, so the pop belongs inside the branch; both sample boxes stay on the stack
    // until the pop of two below.
    if (lua_getmetatable(L, -1)) {
        AddNumberMeta(L);
        lua_pop(L, 1);
    }
    luabind::PushValue(L, SingleBox{});
    if (lua_getmetatable(L, -1)) {
        AddNumberMeta(L);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    lua_pushcfunction(L, MakeInt64);
    lua_setglobal(L, "Int64");
    lua_pushcfunction(L, MakeSingle);
    lua_setglobal(L, "Single");
}

void PushValue(lua_State* L, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty: lua_pushnil(L); return;
        case ValueKind::Boolean: lua_pushboolean(L, v.AsBoolean()); return;
        case ValueKind::Int32: lua_pushinteger(L, v.AsInt32()); return;
        // A plain 5 would come back from ToValue as Int32 and a plain 1.5 as Double.
        case ValueKind::Int64: luabind::PushValue(L, Int64Box{v.AsInt64()}); return;
        case ValueKind::Single: luabind::PushValue(L, SingleBox{v.AsSingle()}); return;
        case ValueKind::Double: lua_pushnumber(L, v.AsDouble()); return;
        case ValueKind::String: {
            const std::string& s = v.AsString();
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case ValueKind::Object: {
            const auto& object = v.AsObject();
            if (auto* fromLua = dynamic_cast<const LuaValueObject*>(object.get())) {
                fromLua->ref().Push(L);
                return;
            }
            luabind::PushShared(L, object);
            return;
        }
    }
    lua_pushnil(L);
}

Value ToValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Value(static_cast<bool>(lua_toboolean(L, index)));
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) {
                lua_Integer i = lua_tointeger(L, index);
                // 2147483647 still becomes Int32; 2147483648 becomes Int64.
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    return Value(static_cast<int32_t>(i));
                return Value(static_cast<int64_t>(i));
            }
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            return Value(std::string(s, n));
        }
        case LUA_TUSERDATA:
            // Boxes are tried first. Userdata that is neither a box nor a non-null ValueObject
            // leaves the switch and is wrapped below, like a table or function.
            if (auto* i = luabind::ToObject<Int64Box>(L, index)) return Value(i->value);
            if (auto* s = luabind::ToObject<SingleBox>(L, index)) return Value(s->value);
            {
                std::shared_ptr<ValueObject> object;
                if (luabind::Converter<std::shared_ptr<ValueObject>>::To(L, index, object) && object)
                    return Value(std::move(object));
            }
            break;
        default: break;
    }
    return Value(std::static_pointer_cast<ValueObject>(std::make_shared<LuaValueObject>(luabind::LuaRef(L, index))));
}

}  // namespace GameMain::ECS
