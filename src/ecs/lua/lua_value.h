// Values across the Lua bridge: how the framework's dynamic value travels to the scripts and back with its
// kind intact.
//
//   Value -> Lua   empty: nil; Boolean: boolean; Int32: integer; Double: float; String: string;
//                  Int64 and Single: boxed numbers (GameMain.ECS.Int64Box / SingleBox), so that a value the
//                  scripts hand back keeps its kind; objects: the Lua value itself when they came from
//                  Lua, otherwise the shared native object
//   Lua -> Value   nil: empty; boolean: Boolean; integer: Int32 when it fits, else Int64; float: Double;
//                  string: String; a boxed number: its kind; anything else: an object holding the Lua
//                  value (LuaValueObject)
//
// Scripts make boxed numbers with Int64(x) and Single(x) and read them back with :ToNumber(); arithmetic
// and comparisons between boxes and numbers give plain Lua numbers and booleans.
#pragma once

#include "ecs/value.h"
#include "luabind/convert.h"
#include "luabind/ref.h"
#include "luabind/state.h"

namespace GameMain::ECS {

struct Int64Box {
    int64_t value = 0;
};
struct SingleBox {
    float value = 0;
};

// A Lua table, function or userdata held inside a Value.
class LuaValueObject : public ValueObject {
public:
    explicit LuaValueObject(luabind::LuaRef ref) : ref_(std::move(ref)) {}
    std::string ClassName() const override;
    std::string ToString() const override;
    bool Equals(const ValueObject& other) const override;
    const luabind::LuaRef& ref() const { return ref_; }

private:
    luabind::LuaRef ref_;
};

// The boxes, ValueObject and the Int64 / Single constructors; before anything converts a Value.
void RegisterValueBindings(luabind::State& state);

void PushValue(lua_State* L, const Value& value);
Value ToValue(lua_State* L, int index);

}  // namespace GameMain::ECS

namespace luabind {

template <>
struct Converter<GameMain::ECS::Value> {
    static constexpr const char* kName = "value";
    static void Push(lua_State* L, const GameMain::ECS::Value& v) { GameMain::ECS::PushValue(L, v); }
    static bool Is(lua_State*, int) { return true; }
    static bool To(lua_State* L, int index, GameMain::ECS::Value& out) {
        out = GameMain::ECS::ToValue(L, index);
        return true;
    }
};

}  // namespace luabind
