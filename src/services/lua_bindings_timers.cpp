/*
 * Lets Lua scripts create, drive and query timer managers, with Lua functions as timer callbacks.
 * RegisterTimerBindings ties the small wrappers and TimerMgr's own functions to two Lua classes.
 * AddTimer checks a script's arguments, wraps the function in a LuaTimerAction, hands it with the
 * extra arguments to the manager and returns the timer's id. When the callback is invoked, the
 * stored arguments are pushed back to Lua and the function runs in a protected call.
 */
#include <stdexcept>
#include <string>

#include "ecs/lua/lua_value.h"
#include "luabind/luabind.h"
#include "services/lua_bindings.h"
#include "services/timer_mgr.h"

namespace Scripts {
namespace {

using GameMain::ECS::Value;
using GameMain::ECS::ValueList;

// A script function as a timer's callback: it takes whatever arguments the timer carries.
class LuaTimerAction final : public TimerAction {
public:
    explicit LuaTimerAction(luabind::LuaFunction fn) : fn_(std::move(fn)) {}
    int ArgCount() const override { return kAnyArgs; }
    void Invoke(const ValueList& args) override {
        lua_State* L = fn_.state();
        if (!L) return;  // the Lua state has closed: nothing left to call
        // The function goes on the stack before its arguments, as a Lua call expects. Zero results
        // are requested, so whatever the script returns is dropped.
        fn_.Push(L);
        for (const Value& a : args) GameMain::ECS::PushValue(L, a);
        if (!luabind::ProtectedCall(L, static_cast<int>(args.size()), 0))
            throw std::runtime_error("the timer's Lua function raised an error");
    }

private:
    luabind::LuaFunction fn_;
};

constexpr int kMaxTimerArgs = 4;

// mgr:AddTimer(start, [interval,] f, a1 .. a4): the function's place tells the two forms apart.
int AddTimer(lua_State* L) {
    return luabind::GuardNative(L, [L]() -> int {
        std::shared_ptr<TimerMgr> self;
        if (!luabind::Converter<std::shared_ptr<TimerMgr>>::To(L, 1, self) || !self)
            return luaL_error(L, "TimerMgr.AddTimer: call it on a timer manager (mgr:AddTimer(...))");
        lua_Integer start = luaL_checkinteger(L, 2);
        // Checked before the cast to uint32_t, which would wrap: -1 would become 4294967295.
        if (start < 0 || start > static_cast<lua_Integer>(UINT32_MAX))
            return luaL_error(L, "TimerMgr.AddTimer: start must be 0 .. 4294967295 milliseconds");
        int interval = 0;
        int fnIndex = 3;
        // mgr sits at index 1. AddTimer(500, f, "a") keeps fnIndex 3 and interval 0, and argCount
        // is 4 - 3 = 1; AddTimer(500, 100, f, "a") gives fnIndex 4 and argCount 5 - 4 = 1.
        if (lua_type(L, 3) != LUA_TFUNCTION) {
            lua_Integer i = luaL_checkinteger(L, 3);
            if (i < INT32_MIN || i > INT32_MAX)
                return luaL_error(L, "TimerMgr.AddTimer: interval out of range");
            interval = static_cast<int>(i);
            fnIndex = 4;
        }
        // Fails for an absent argument too, so the stack reaches at least fnIndex and argCount
        // can't be negative.
        luaL_checktype(L, fnIndex, LUA_TFUNCTION);
        int argCount = lua_gettop(L) - fnIndex;
        if (argCount > kMaxTimerArgs)
            return luaL_error(L, "TimerMgr.AddTimer: at most %d arguments for the callback, not %d",
                              kMaxTimerArgs, argCount);
        ValueList args;
        for (int i = 1; i <= argCount; ++i) args.push_back(GameMain::ECS::ToValue(L, fnIndex + i));
        TimerHandler handler = std::make_shared<LuaTimerAction>(luabind::LuaFunction(L, fnIndex));
        uint32_t id = 0;
        auto start32 = static_cast<uint32_t>(start);
        // Each argument count needs its own call, as the values are passed separately. The default
        // case relies on the kMaxTimerArgs check: raising that limit needs more cases, or the
        // extra arguments would be dropped.
        switch (argCount) {
            case 0:
                id = self->AddTimer(start32, interval, handler);
                break;
            case 1:
                id = self->AddTimer(start32, interval, handler, args[0]);
                break;
            case 2:
                id = self->AddTimer(start32, interval, handler, args[0], args[1]);
                break;
            case 3:
                id = self->AddTimer(start32, interval, handler, args[0], args[1], args[2]);
                break;
            default:
                id = self->AddTimer(start32, interval, handler, args[0], args[1], args[2], args[3]);
                break;
        }
        lua_pushinteger(L, id);
        return 1;
    });
}

// DelOne and DelList give DelTimer's two forms separate names, so that each can be listed as a
// template argument when registered.
void DelOne(TimerMgr& mgr, uint32_t timerId) {
    mgr.DelTimer(timerId);
}
void DelList(TimerMgr& mgr, const std::vector<uint32_t>& timerList) {
    mgr.DelTimer(timerList);
}
bool IsAlive(const TimerMgr& mgr) {
    return mgr.isAlive();
}
void SetAlive(TimerMgr& mgr, bool alive) {
    mgr.set_isAlive(alive);
}
uint32_t MgrId(const TimerMgr& mgr) {
    return mgr.TimerMgrId();
}
uint64_t CurTick(const TimerMgr& mgr) {
    return mgr.curTick();
}
std::optional<TimerStatistic> StatisticOf(uint32_t id) {
    return TimerMgr::Statistic(id);
}

}  // namespace

}  // namespace Scripts

namespace services {

void RegisterTimerBindings(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
    luabind::Class<TimerStatistic>(L, "TimerStatistic")
        .ReadOnlyField<&TimerStatistic::timerManagerId>("timerManagerId")
        .ReadOnlyField<&TimerStatistic::callCount>("callCount")
        .ReadOnlyField<&TimerStatistic::addCount>("addCount");
    // AddTimer is registered raw because it reads the Lua stack itself. isAlive has a setter;
    // TimerMgrId and curTick have getters only.
    luabind::Class<TimerMgr>(L, "TimerMgr")
        .StaticMethod<&TimerMgr::Create>("Create")
        .StaticMethod<&TimerMgr::Destroy>("Destroy")
        .StaticMethod<&StatisticOf>("Statistic")
        .RawMethod("AddTimer", &AddTimer)
        .Overloaded<&DelOne, &DelList>("DelTimer")
        .Method<&TimerMgr::Tick>("Tick")
        .Property<&IsAlive, &SetAlive>("isAlive")
        .Property<&MgrId>("TimerMgrId")
        .Property<&CurTick>("curTick");
}

}  // namespace services
