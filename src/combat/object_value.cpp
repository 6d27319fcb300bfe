/*
 * Wraps engine objects as framework values and reads objects, vectors, booleans and script
 * functions back out of them. A reader checks which payload the value carries; a script payload is
 * pushed on its own Lua stack, converted and popped, so the stack ends at the height it had. A
 * value of another kind gives null, false or an empty callback.
 */
#include "combat/object_value.h"

#include "ecs/lua/lua_value.h"
#include "ecs/value_box.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "luabind/luabind.h"

namespace combat {

using GameMain::ECS::Value;

std::string ObjectValue::ClassName() const {
    engine::Object* o = target.get();
    if (!o) return "null";
    if (engine::Component* c = o->AsComponent()) return c->TypeName();
    return "Engine.GameObject";
}

// Compares the current targets, not the payloads, so two values made separately for one object are
// equal, and so are two whose objects have both been destroyed.
bool ObjectValue::Equals(const ValueObject& other) const {
    auto* o = dynamic_cast<const ObjectValue*>(&other);
    return o && o->target.get() == target.get();
}

Value MakeObjectValue(engine::Object* o) {
    if (!o) return Value();
    return Value(std::static_pointer_cast<GameMain::ECS::ValueObject>(std::make_shared<ObjectValue>(o)));
}

engine::Object* EngineObjectOf(const Value& v) {
    if (v.kind() != GameMain::ECS::ValueKind::Object) return nullptr;
    if (auto own = v.AsObjectOf<ObjectValue>()) return own->target.get();
    if (auto fromLua = v.AsObjectOf<GameMain::ECS::LuaValueObject>()) {
        lua_State* L = fromLua->ref().state();
        if (!L) return nullptr;
        fromLua->ref().Push(L);
        engine::Object* o = luabind::ToObject<engine::Object>(L, -1);
        lua_pop(L, 1);
        return o;
    }
    return nullptr;
}

bool VectorOf(const Value& v, engine::Vector3& out) {
    if (auto boxed = GameMain::ECS::Unbox<engine::Vector3>(v)) {
        out = *boxed;
        return true;
    }
    if (auto fromLua = v.AsObjectOf<GameMain::ECS::LuaValueObject>()) {
        lua_State* L = fromLua->ref().state();
        if (!L) return false;
        fromLua->ref().Push(L);
        engine::Vector3* p = luabind::ToObject<engine::Vector3>(L, -1);
        // When the conversion fails, out keeps the caller's value.
        if (p) out = *p;
        lua_pop(L, 1);
        return p != nullptr;
    }
    return false;
}

std::function<void()> CallbackOf(const Value& v) {
    auto fromLua = v.AsObjectOf<GameMain::ECS::LuaValueObject>();
    if (!fromLua) return nullptr;
    lua_State* L = fromLua->ref().state();
    if (!L) return nullptr;
    fromLua->ref().Push(L);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        return nullptr;
    }
    // The function has to be taken while it is still on the stack, hence before the pop. The
    // closure holds its own copy of f and does not refer back to v.
    luabind::LuaFunction f(L, -1);
    lua_pop(L, 1);
    return [f] { f.Call(); };
}

// Strict on kind: a number 1 is not read as true but gives false, with out untouched.
bool BoolOf(const Value& v, bool& out) {
    if (v.kind() != GameMain::ECS::ValueKind::Boolean) return false;
    out = v.AsBoolean();
    return true;
}

}  // namespace combat
