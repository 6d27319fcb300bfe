// State-machine states and procedures a script writes, as a table of functions.
//
//   GameMain.ECS.LuaFSMState(stateType, t)   a state of class `stateType` (the name the machine knows it by)
//   GameMain.ECS.LuaProcedure(stateType, t)  the same as a procedure
//
// t may hold OnInit, OnPrepare, OnActive, OnEnter, OnExit, OnUpdate and OnDestroy; each is called as
// t.Hook(t, state, ...) — `function t:OnUpdate(state, dt, realDt)` — after the base hook (OnInit stores
// the machine first). A missing hook is skipped; a hook that raises is logged with its traceback and
// the machine goes on. Main thread only.
#pragma once

#include <string>

#include "ecs/fsm.h"
#include "luabind/error.h"
#include "luabind/object_convert.h"
#include "luabind/ref.h"

namespace GameMain::ECS {

// The script side shared by both kinds: calls the hooks of a table.
class LuaStateHooks {
public:
    explicit LuaStateHooks(luabind::LuaRef table) : table_(std::move(table)) {}
    const luabind::LuaRef& Table() const { return table_; }

protected:
    // t.name(t, self, args...) when t has that function.
    template <class... A>
    void Call(const char* name, const std::shared_ptr<FSMState>& self, const A&... args) const {
        lua_State* L = table_.state();
        if (!L || table_.type() != LUA_TTABLE) return;
        int top = lua_gettop(L);
        table_.Push(L);
        if (lua_getfield(L, -1, name) == LUA_TFUNCTION) {
            lua_insert(L, -2);  // fn, table
            luabind::PushShared(L, self);
            (luabind::Push(L, args), ...);
            luabind::ProtectedCall(L, 2 + static_cast<int>(sizeof...(A)), 0);
        }
        lua_settop(L, top);
    }

private:
    luabind::LuaRef table_;
};

// A state of class Base (FSMState or Procedure) whose hooks are the table's functions.
template <class Base>
class LuaStateOf final : public Base, public LuaStateHooks {
public:
    LuaStateOf(std::string stateType, luabind::LuaRef table)
        : Base(std::move(stateType)), LuaStateHooks(std::move(table)) {}

    void OnInit(const FSMPtr& fsm) override {
        Base::OnInit(fsm);
        Call("OnInit", Self(), fsm);
    }
    void OnPrepare() override { Call("OnPrepare", Self()); }
    void OnActive() override { Call("OnActive", Self()); }
    void OnEnter() override { Call("OnEnter", Self()); }
    void OnExit() override { Call("OnExit", Self()); }
    void OnUpdate(float elapseDelta, float realElapseDelta) override {
        Call("OnUpdate", Self(), elapseDelta, realElapseDelta);
    }
    void OnDestroy() override { Call("OnDestroy", Self()); }

private:
    std::shared_ptr<FSMState> Self() {
        return std::static_pointer_cast<FSMState>(this->weak_from_this().lock());
    }
};

using LuaFSMState = LuaStateOf<FSMState>;
using LuaProcedure = LuaStateOf<Procedure>;

}  // namespace GameMain::ECS
