// Who keeps what alive: engine objects seen through handles that go dead with them, shared objects
// that Lua keeps until it collects them, borrowed objects it never frees, and Lua functions held by
// native code until they are released.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "lua_fixture.h"

namespace {

class Probe : public engine::Component {
    ENGINE_COMPONENT("Test.Probe")
public:
    int Ping() { return ++pings; }
    int pings = 0;
};

struct Tracked {
    static inline int live = 0;
    Tracked() { ++live; }
    ~Tracked() { --live; }
    int value = 1;
};

struct Keeper {
    static inline std::shared_ptr<Tracked> kept;
    static void Keep(std::shared_ptr<Tracked> t) { kept = std::move(t); }
    static bool IsNull(Probe* p) { return p == nullptr; }
};

class ObjectLifetimeTest : public luatest::LuaTest {
protected:
    ObjectLifetimeTest() {
        luabind::Class<engine::Component>(L(), "Engine.Component");
        luabind::Class<Probe>(L(), "Test.Probe").Base<engine::Component>().Method<&Probe::Ping>("Ping");
        luabind::Class<Tracked>(L(), "Test.Tracked").Field<&Tracked::value>("value");
        luabind::Class<Keeper>(L(), "Keeper")
            .StaticMethod<&Keeper::Keep>("Keep")
            .StaticMethod<&Keeper::IsNull>("IsNull");
        Tracked::live = 0;
        Keeper::kept.reset();
    }

    template <class T>
    void SetGlobal(const char* name, const T& value) {
        luabind::Push(L(), value);
        lua_setglobal(L(), name);
    }

    template <class T>
    std::optional<T> Global(const char* name) {
        lua_getglobal(L(), name);
        T out{};
        bool ok = luabind::Converter<T>::To(L(), -1, out);
        lua_pop(L(), 1);
        return ok ? std::optional<T>(out) : std::nullopt;
    }

    qbtest::HeadlessWorld world;
};

TEST_F(ObjectLifetimeTest, HandlesNameOneObjectAndGoDeadWithIt) {
    engine::GameObject* go = world.CreateGameObject("probe");
    Probe* probe = go->AddComponent<Probe>();
    SetGlobal("probe", static_cast<engine::Component*>(probe));  // pushed as its most derived class
    SetGlobal("again", probe);
    SetGlobal("ref", engine::Ref<Probe>(probe));
    EXPECT_EQ(Eval<bool>("rawequal(probe, again) and rawequal(probe, ref)"), true);
    EXPECT_EQ(Eval<int>("(function() local t = {[probe] = 3} return t[again] end)()"), 3);
    EXPECT_EQ(Eval<int>("probe:Ping() + again:Ping()"), 3);
    EXPECT_EQ(Global<engine::Ref<Probe>>("probe"), engine::Ref<Probe>(probe));

    engine::Destroy(go);
    world.RunFrames(1);

    std::string error = ErrorOf("probe:Ping()");
    EXPECT_NE(error.find("attempt to use a destroyed Test.Probe"), std::string::npos) << error;
    EXPECT_EQ(Eval<bool>("Keeper.IsNull(probe)"), true);  // a dead handle passes as null
    EXPECT_EQ(Eval<std::string>("tostring(probe)"), "Test.Probe (destroyed)");
    EXPECT_EQ(Global<Probe*>("probe"), nullptr);
    EXPECT_FALSE(Global<engine::Ref<Probe>>("probe")->alive());

    // A new object in the freed slot is another object to Lua too.
    Probe* next = world.CreateGameObject("next")->AddComponent<Probe>();
    SetGlobal("next", next);
    EXPECT_EQ(Eval<bool>("next ~= probe and next:Ping() == 1"), true);
}

TEST_F(ObjectLifetimeTest, SharedObjectsLiveWhileLuaHoldsThem) {
    auto tracked = std::make_shared<Tracked>();
    SetGlobal("obj", tracked);
    SetGlobal("same", tracked);
    EXPECT_EQ(Eval<bool>("rawequal(obj, same)"), true);
    tracked.reset();
    lua.CollectGarbage();
    EXPECT_EQ(Tracked::live, 1);
    Run("obj.value = 5; same = nil");
    lua.CollectGarbage();
    EXPECT_EQ(Tracked::live, 1);

    // Handed back to native code, ownership is shared with it.
    Run("Keeper.Keep(obj); obj = nil");
    lua.CollectGarbage();
    ASSERT_EQ(Tracked::live, 1);
    EXPECT_EQ(Keeper::kept->value, 5);
    Keeper::kept.reset();
    EXPECT_EQ(Tracked::live, 0);

    SetGlobal("last", std::make_shared<Tracked>());
    Run("last = nil");
    lua.CollectGarbage();
    EXPECT_EQ(Tracked::live, 0);

    // Closing the state releases what Lua still holds; a borrowed object is never freed by Lua.
    Tracked borrowed;
    SetGlobal("held", std::make_shared<Tracked>());
    SetGlobal("borrowed", &borrowed);
    EXPECT_EQ(Tracked::live, 2);
    lua.Close();
    EXPECT_EQ(Tracked::live, 1);
}

TEST_F(ObjectLifetimeTest, ObjectsWithoutOwnershipOrClassAreNotPassedOff) {
    Tracked borrowed;
    SetGlobal("borrowed", &borrowed);
    EXPECT_NE(ErrorOf("Keeper.Keep(borrowed)").find("Test.Tracked expected, got Test.Tracked (borrowed)"),
              std::string::npos);
    EXPECT_EQ(Keeper::kept, nullptr);

    struct Unbound {};
    SetGlobal("unbound", std::make_shared<Unbound>());
    EXPECT_EQ(Eval<bool>("unbound == nil"), true);
    EXPECT_TRUE(log.Contains("no class is bound for the native type"));
}

TEST_F(ObjectLifetimeTest, FunctionReferencesAreReleasedAndCompareByIdentity) {
    Run("fn = function(x) return x * 2 end; other = function() end\n"
        "weak = setmetatable({}, {__mode = 'k'}); weak[fn] = true");
    auto held = Global<luabind::LuaFunction>("fn");
    ASSERT_TRUE(held && *held);
    Run("fn = nil");
    lua.CollectGarbage();
    EXPECT_EQ(Eval<bool>("next(weak) ~= nil"), true);  // native code still holds it
    EXPECT_EQ(held->Return<int>(21), 42);

    // A list of callbacks: a second reference to the same function finds and removes the first.
    std::vector<luabind::LuaFunction> callbacks = {*held, *Global<luabind::LuaFunction>("other")};
    luabind::LuaFunction same = callbacks[0];
    callbacks.erase(std::find(callbacks.begin(), callbacks.end(), same));
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_FALSE(callbacks[0] == *held);

    same.Reset();
    held->Reset();
    lua.CollectGarbage();
    EXPECT_EQ(Eval<bool>("next(weak) == nil"), true);

    // References outliving their state turn inert instead of touching freed memory.
    luabind::LuaFunction orphan = callbacks[0];
    lua.Close();
    EXPECT_FALSE(orphan);
    EXPECT_FALSE(orphan.Call());
}

// closeState(): what a script's close of its own environment comes to.
int CloseState(lua_State* L) {
    static_cast<luabind::State*>(lua_touserdata(L, lua_upvalueindex(1)))->Close();
    return 0;
}
int Note(lua_State* L) {
    engine::Log::Info(luaL_checkstring(L, 1));
    return 0;
}

TEST_F(ObjectLifetimeTest, AStateClosedDuringACallClosesWhenTheOutermostCallReturns) {
    lua_pushlightuserdata(L(), &lua);
    lua_pushcclosure(L(), CloseState, 1);
    lua_setglobal(L(), "closeState");
    lua_pushcfunction(L(), Note);
    lua_setglobal(L(), "note");
    Run("function inner() closeState() note('inner goes on') end");
    auto held = Global<luabind::LuaFunction>("inner");
    ASSERT_TRUE(held);

    // The script asks for the close and goes on: the call runs to its end on a working state.
    ASSERT_TRUE(held->Call());
    EXPECT_TRUE(lua.closed());
    EXPECT_EQ(lua.L(), nullptr);
    EXPECT_FALSE(*held) << "references are inert once the call has returned";
    EXPECT_FALSE(held->Call());
    EXPECT_TRUE(log.Contains("inner goes on"));
    lua.Close();  // and the memory goes
}

TEST_F(ObjectLifetimeTest, ACloseAskedForInsideNestedCallsWaitsForTheOutermost) {
    lua_pushlightuserdata(L(), &lua);
    lua_pushcclosure(L(), CloseState, 1);
    lua_setglobal(L(), "closeState");
    lua_pushcfunction(L(), Note);
    lua_setglobal(L(), "note");
    Run("function closeTwice() pcall(closeState) closeState() end");
    auto closeTwice = Global<luabind::LuaFunction>("closeTwice");
    lua_State* L = lua.L();
    // The outermost call is native code that calls closeTwice (a close inside a script's pcall, then
    // another) and then calls into the state again.
    Run("cb = function() note('still running') end");
    auto after = Global<luabind::LuaFunction>("cb");
    luabind::CallError error;
    lua_pushcfunction(L, [](lua_State* L) {
        luabind::LuaFunction* f = static_cast<luabind::LuaFunction*>(lua_touserdata(L, 1));
        luabind::LuaFunction* g = static_cast<luabind::LuaFunction*>(lua_touserdata(L, 2));
        f->Call();
        g->Call();  // the state is still open inside the outermost call
        return 0;
    });
    lua_pushlightuserdata(L, &*closeTwice);
    lua_pushlightuserdata(L, &*after);
    ASSERT_TRUE(luabind::ProtectedCall(L, 2, 0, &error)) << error.message;
    EXPECT_TRUE(log.Contains("still running"));
    EXPECT_TRUE(lua.closed());
}

}  // namespace
