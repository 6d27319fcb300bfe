// The entity framework as scripts use it: properties and listeners, methods with script handlers,
// entities and groups through a matcher, systems in a feature, states, loggers, storage, components and
// the conversions, all through a Lua state with the framework's registrar.
#include "ecs/lua/lua_bindings.h"

#include <gtest/gtest.h>

#include "ecs/context.h"
#include "ecs/ecs_types.h"
#include "ecs/lua/lua_value.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "lua/platform_bindings.h"
#include "luabind/luabind.h"
#include "support/lua_eval.h"
#include "support/test_world.h"

namespace GameMain::ECS {
namespace {

// Tests work on one Context from two sides: C++ holds it as context, and scripts see the same
// object as the global ctx. Lines written while a test runs gather in log, so a chunk can be
// judged by the text it returns and by what it logged. gtest builds a new fixture for each test,
// so properties, methods and groups made on ctx do not carry over, but chunks within one test do
// share them.
class EcsLua : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEcsTypes();
        lua::RegisterPlatformBindings(state);
        RegisterEcsBindings(state);
        L = state.L();
        // PushShared leaves the context on the Lua stack, and lua_setglobal pops it again under
        // its name.
        luabind::PushShared(L, context);
        lua_setglobal(L, "ctx");
    }

    // The result comes back as text: a chunk that returns nothing gives "nil", and one that raises
    // gives text that begins with "error:". The tests below rely on both.
    std::string Eval(const std::string& chunk) { return qbtest::EvalLua(L, chunk); }

    // Level and whole message must match exactly. Entries pile up during a test, so a hit may stem
    // from an earlier chunk unless the log was cleared.
    bool Logged(engine::LogLevel level, const std::string& message) const {
        for (const auto& e : log.entries())
            if (e.level == level && e.message == message) return true;
        return false;
    }

    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::shared_ptr<Context> context = std::make_shared<Context>(10);
    luabind::State state;
    lua_State* L = nullptr;
};

TEST_F(EcsLua, PropertiesKeepTheirKindsAcrossTheBridge) {
    // Rows run in order on one context, and some read what earlier ones made: 'a1' is attached
    // with 1, then 2, and a later row reads 2. A Lua integer becomes Int32 if it fits, else Int64,
    // as with 1 << 40. Dividing -7 by 2 gives -3, rounding toward zero, where Lua's own // would
    // give -4. GetValueT returns its default for a missing name but raises if the default's type
    // does not fit the stored value.
    const std::pair<const char*, const char*> cases[] = {
        {"return ctx:AP('i', 1).RecordedKind", "Int32"},
        {"return ctx:AP('d', 1.5).RecordedKind", "Double"},
        {"return ctx:AP('s', Single(1.5)).RecordedKind", "Single"},
        {"return ctx:AP('l', Int64(5)).RecordedKind", "Int64"},
        {"return ctx:AP('big', 1 << 40).RecordedKind", "Int64"},
        {"return ctx:AP('b', true).RecordedKind", "Boolean"},
        {"return ctx:AP('t', 'x').RecordedKind", "String"},
        {"return getmetatable(ctx:AP('l2', Int64(7)).Value)", "GameMain.ECS.Int64Box"},
        {"local v = ctx:AP('f', Single(2)); v.Float = 2.5; return v.Value:ToNumber()", "2.5"},
        {"local v = ctx:AP('l3', Int64(1)); v.Long = Int64(1 << 40); return v.Long == 1 << 40", "true"},
        {"return ctx:AP('str', 'ab'):Add('c').Value", "abc"},
        {"return ctx:AP('div', -7):Divide(2).Value", "-3"},
        {"return ctx:AP('x', 2).Long", "2"},
        {"return (pcall(function() return ctx:AP('p', 2.5).Int end))", "false"},
        {"ctx:AP('c', 3); return (pcall(ctx.GetValueT, ctx, 'c', 'text'))", "false"},
        {"ctx:AP('c2', 3); return ctx:GetValueT('c2', 0)", "3"},
        {"return ctx:GetValueT('missing', 9)", "9"},
        {"return ctx:GP('nope')", "nil"},
        {"return ctx:AttatchP('a1', 1) == ctx:AttatchP('a1', 2)", "true"},
        {"return ctx:GP('a1').Value", "2"},
        {"return ctx:GP('i').Owner.Module", "GameMain.ECS.Context"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
    // The returned values would not reveal a complaint that went to the log, so the log is checked
    // as well.
    EXPECT_FALSE(log.Contains("SetFloat Wrong")) << "a plain float set on a Single variable keeps its kind";
    EXPECT_FALSE(log.Contains("SetLong Wrong"));
}

TEST_F(EcsLua, ListenersAreFoundAgainByTheFunctionThatBoundThem) {
    // Setting hp to 10 again still notifies, and listeners run in the order they were bound, which
    // gives "hp:10>10,other". After onHp is unbound, the set to 3 adds one more "other". Unbinding
    // a function that was not bound changes nothing, and once other is gone the set to 4 reaches
    // nobody.
    EXPECT_EQ(Eval(R"(
        local seen = {}
        local function onHp(id, old, new) seen[#seen + 1] = id .. ':' .. tostring(old) .. '>' .. tostring(new) end
        local function other() seen[#seen + 1] = 'other' end
        ctx:AP('hp', 10)
        ctx:BindProperty('hp', onHp)
        ctx:BindProperty('hp', other)
        ctx:SP('hp', 10)
        ctx:UnbindProperty('hp', onHp)
        ctx:SP('hp', 3)
        ctx:GP('hp'):Unbind(function() end)
        ctx:GP('hp'):Unbind(other)
        ctx:SP('hp', 4)
        return table.concat(seen, ',')
    )"),
              "hp:10>10,other,other");
}

TEST_F(EcsLua, AFailingScriptListenerIsLoggedAndTheNextOneStillRuns) {
    // The failing listener is bound first, so after becomes 1 only if its error is caught per
    // listener and does not end the notification or reach the SP call.
    EXPECT_EQ(Eval(R"(
        local after = 0
        ctx:AP('m', 0)
        ctx:BindProperty('m', function() error('listener boom') end)
        ctx:BindProperty('m', function() after = after + 1 end)
        ctx:SP('m', 1)
        return after
    )"),
              "1");
    // Lua puts the chunk position in front of the error text, so the message is matched by its
    // start and by a part of it instead of as a whole.
    bool logged = false;
    for (const auto& e : log.entries())
        logged |= e.level == engine::LogLevel::Exception && e.message.rfind("[ECS]", 0) == 0 &&
                  e.message.find("listener boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EcsLua, MethodsDeclaredAttachedAndCalledWithScriptHandlers) {
    // This handler comes from C++, so that a row below can fetch it into Lua, call it and attach
    // it again.
    context->DeclareMethod("Native", MakeHandler([](const ValueList&) { return Value(7); }));
    // Attaching a handler that is already there does not add it twice, be it a Lua function or the
    // C++ one, so both counts stay at 1. With several handlers, Call returns the result of the
    // last one. A missing argument table counts as an empty one, with args.n at 0. Unlike a
    // listener's error, a handler's error does reach the caller. Undeclaring the sole handler of
    // 'Gone' removes the method itself, after which Call returns nil.
    const std::pair<const char*, const char*> cases[] = {
        {"ctx:DeclareMethod('Add', function(args) return Int64(args[1] + args[2]) end)"
         "return getmetatable(ctx:Call('Add', {2, 3})) .. ' ' .. tostring(ctx:Call('Add', {2, 3}))",
         "GameMain.ECS.Int64Box 5"},
        {"local function h() return 'h' end; ctx:DeclareMethod('Twice', h); ctx:AttachMethod('Twice', h)"
         "return #ctx:GetMethod('Twice').Handler",
         "1"},
        {"ctx:AttachMethod('Twice', function() return 'last' end); return ctx:Call('Twice', {})", "last"},
        {"ctx:DeclareMethod('Count', function(args) return args.n end)"
         "return ctx:Call('Count', {}) .. ',' .. ctx:Call('Count') .. ',' .. ctx:Call('Count', {1, 2})",
         "0,0,2"},
        {"local h = ctx:GetMethod('Native').Handler[1]; ctx:AttachMethod('Native', h)"
         "return #ctx:GetMethod('Native').Handler .. ',' .. h({})",
         "1,7"},
        {"ctx:DeclareMethod('Bad', function() error('bad handler') end)"
         "local ok, err = pcall(ctx.Call, ctx, 'Bad', {}); return tostring(ok) .. ' ' .. "
         "tostring(err:find('bad handler') ~= nil)",
         "false true"},
        {"local function g() end; ctx:DeclareMethod('Gone', g); ctx:UndeclareMehtod('Gone', g)"
         "return tostring(ctx:GetMethod('Gone')) .. ' ' .. tostring(ctx:Call('Gone', {}))",
         "nil nil"},
        {"ctx:DeclareMethod('Empty', nil); return ctx:Call('Empty', {})", "nil"},
        {"return ctx:CallT('Count', {}, 0)", "0"},
        {"return (pcall(ctx.CallT, ctx, 'Count', {}, 'text'))", "false"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
    // Calling a method that does not exist raises nothing in the script; this log line is its only
    // trace.
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[ECS]Class=GameMain.ECS.Context's Method=Gone is not exist"));
}

TEST_F(EcsLua, EntitiesJoinTheGroupOfAScriptMatcher) {
    // The handler is removed before the second entity gets its component, so it records one event
    // while Count reaches 2. Asking again with the same matcher object returns the same group. A
    // new matcher with equal names returns another one, so scripts must keep the matcher, or the
    // group, to find it again.
    EXPECT_EQ(Eval(R"(
        local m = GameMain.ECS.Matcher.AllOf({'GameMain.ECS.PropertyComponent'})
        local g = ctx:GetGroup(m)
        local added = {}
        local function onAdded(group, args)
            added[#added + 1] = tostring(group == g) .. ':' .. args.ComType .. ':' .. args.Entity.SceneObject.name
        end
        g.OnEntityAdded:Add(onAdded)
        local e = ctx:CreateEntity(nil)
        e:AddComponent('GameMain.ECS.PropertyComponent')
        g.OnEntityAdded:Remove(onAdded)
        ctx:CreateEntity(nil):AddComponent('GameMain.ECS.PropertyComponent')
        return table.concat(added, ',') .. '|' .. g.Count .. '|' .. tostring(ctx:GetGroup(m) == g) .. '|' ..
               tostring(g:GetEntities()[1] ~= nil) .. '|' .. tostring(ctx:GetGroup(GameMain.ECS.Matcher.AllOf({'GameMain.ECS.PropertyComponent'})) == g)
    )"),
              "true:GameMain.ECS.PropertyComponent:Entity|2|true|true|false");
}

TEST_F(EcsLua, MatchersBuiltFromNamesOrMatchers) {
    // AllOf takes loose names, a table of names or a table of matchers, whose names are merged.
    // The text form is sorted, so 'B', 'A' prints as A, B. Duplicates stay in AllOfIndices, and a
    // part that was not set is nil instead of an empty table. AnyOf on a matcher returns that same
    // matcher, so a chain does not leave the starting matcher as a separate object.
    const std::pair<const char*, const char*> cases[] = {
        {"local M = GameMain.ECS.Matcher; return tostring(M.AllOf('B', 'A'):AnyOf({'C'}):NoneOf({'D'}))",
         "AllOf(A, B).AnyOf(C).NoneOf(D)"},
        {"local M = GameMain.ECS.Matcher; return tostring(M.AllOf({M.AllOf({'X'}), M.AllOf({'Y'})}))",
         "AllOf(X, Y)"},
        {"local m = GameMain.ECS.Matcher.AllOf({'A'}); return m:AnyOf({'B'}) == m", "true"},
        {"return table.concat(GameMain.ECS.Matcher.AllOf({'A', 'A'}).AllOfIndices, ',')", "A,A"},
        {"return tostring(GameMain.ECS.Matcher.AnyOf({'Q'}).AllOfIndices)", "nil"},
        {"return (pcall(GameMain.ECS.Matcher.AllOf({'A'}).Matches, GameMain.ECS.Matcher.AllOf({'A'}), nil))",
         "false"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
}

TEST_F(EcsLua, ScriptsHoldEntitiesAsOwners) {
    // A new entity already has a count of 1, and Retain makes it 2. Owners are told apart by table
    // identity, so releasing with a fresh {} leaves the count at 2 and logs an exception line.
    // Releasing with the real owner brings it back to 1.
    EXPECT_EQ(Eval(R"(
        local e = ctx:CreateEntity(nil)
        local owner = {}
        e:Retain(owner)
        local held = e.RefCount
        e:Release({})
        local afterStranger = e.RefCount
        e:Release(owner)
        return held .. ',' .. afterStranger .. ',' .. e.RefCount .. ',' .. e.InstId
    )"),
              "2,2,1,0");
    EXPECT_TRUE(log.Contains("Entity AutoRefCounter Release exception"));
}

TEST_F(EcsLua, NilWhereAnObjectBelongsIsRefusedOrIgnoredWithoutACrash) {
    // The flag says whether the chunk must raise a Lua error; false means that nil is taken
    // quietly. GetGroup accepts a nil matcher while the Group constructor refuses it. The feature
    // row also calls Execute, to show that adding a nil system does no harm to a later pass.
    const std::pair<const char*, bool> cases[] = {
        {"return ctx:GetGroup(nil)", false},
        {"return GameMain.ECS.Group(nil)", true},
        {"return ctx:CreateEntity(nil):AddComponent(nil)", true},
        {"local f = GameMain.ECS.Feature('F'); f.Feature.VariableContainer = nil", true},
        {"local f = GameMain.ECS.Feature('F'); f:Add(nil, ctx); f:Execute()", false},
        {"ctx:BindProperty('absent', function() end); ctx:UnbindProperty('absent', nil)", false},
        {"return ctx:GP('x') and ctx:GP('x'):Equals(nil)", false},
        {"GameMain.ECS.Node():AddChild(nil)", false},
        {"return GameMain.ECS.FSMManager():CreateFSM({})", false},
        {"return GameMain.ECS.CollisionPair.New(nil, nil, {}):CheckCollisions()", false},
        {"return GameMain.ECS.Assist.ToInt(nil)", false},
    };
    // The second Eval runs only when the expectation fails, since gtest evaluates the streamed
    // message just then. For a chunk that changes ctx, the text it prints can therefore differ
    // from the first result.
    for (const auto& [chunk, refused] : cases)
        EXPECT_EQ(Eval(chunk).rfind("error:", 0) == 0, refused) << chunk << " -> " << Eval(chunk);
}

TEST_F(EcsLua, ScriptSystemsRunDepthFirstInAFeature) {
    // Children run before their parent, so A1 comes ahead of A although it was added last, and B
    // follows once the branch of A is done. A nested system shares the Feature of the root, which
    // is why speed, declared through a, is read through root. Properties go to the context given
    // to Add, so fromSystem turns up on ctx.
    EXPECT_EQ(Eval(R"(
        local order = {}
        local function sys(name)
            local t = {}
            function t:Initialize(s) order[#order + 1] = name .. '.init' end
            function t:Execute(s) order[#order + 1] = name end
            return GameMain.ECS.LuaSystem(t, 'Game.' .. name)
        end
        local root = GameMain.ECS.Feature('Root')
        local a, b = sys('A'), sys('B')
        root:Add(a, ctx)
        root:Add(b, ctx)
        a:Add(sys('A1'), ctx)
        root:Initialize()
        root:Execute()
        a.Feature:DeclareVariable('speed', 2)
        a:AP('fromSystem', 1)
        a:Call('Nope', {})
        return table.concat(order, ',') .. '|' .. root.Feature:GetVariableValue('speed') .. '|' ..
               ctx:GP('fromSystem').Value .. '|' .. tostring(a.Feature == root.Feature)
    )"),
              "A1.init,A.init,B.init,A1,A,B|2|1|true");
    // The class in the message is the name given to LuaSystem, not a C++ type.
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[ECS]Class=Game.A's Method=Nope is not exist"));
}

TEST_F(EcsLua, AFailingSystemHookIsLoggedAndThePassGoesOn) {
    // The failing system is added first, so runs reaches 1 shows that its error ends neither the
    // pass nor the chunk. The tables have no Initialize, and the name argument is left out; both
    // are optional for a system that is just executed.
    EXPECT_EQ(Eval(R"(
        local root = GameMain.ECS.Feature('Root')
        local runs = 0
        root:Add(GameMain.ECS.LuaSystem({Execute = function() error('system boom') end}), ctx)
        root:Add(GameMain.ECS.LuaSystem({Execute = function() runs = runs + 1 end}), ctx)
        root:Execute()
        return runs
    )"),
              "1");
    EXPECT_TRUE(log.Contains("system boom"));
}

TEST_F(EcsLua, ScriptStatesInAStateMachineAndProcedures) {
    EXPECT_EQ(Eval(R"(
        local log = {}
        local function state(name)
            local t = {}
            function t:OnExit(s) log[#log + 1] = name .. '.exit' end
            function t:OnUpdate(s, dt, realDt) log[#log + 1] = name .. '@' .. dt end
            return GameMain.ECS.LuaFSMState('Game.' .. name, t)
        end
        local mgr = GameMain.ECS.FSMManager()
        local fsm = mgr:CreateFSM({state('Idle'), state('Run')})
        fsm:Start('Game.Idle')
        mgr:Update(0.5, 0.5)
        fsm:SwitchState('Game.Run')
        fsm:Update(0.25, 0.25)
        local pm = GameMain.ECS.ProcedureManager()
        pm:Initialize(GameMain.ECS.FSMManager(), {GameMain.ECS.LuaProcedure('Game.Login', {})})
        pm:StartProcedure('Game.Login')
        return table.concat(log, ',') .. '|' .. fsm.LastState.StateType .. '|' .. fsm.CurrentStateTime .. '|' ..
               pm.CurrentProcedure.StateType
    )"),
              "Idle@0.5,Idle.exit,Run@0.25|Game.Idle|0.75|Game.Login");
}

TEST_F(EcsLua, LoggerLinesFromScriptsCarryTheirPrefixes) {
    using engine::LogLevel;
    // Arguments may follow the format one by one or come in a single table, so {7, 'y'} fills both
    // {0} and {1}. Booleans print as True, not in Lua's spelling. A Node has no prefix of its own
    // and takes on that of the logger passed to SetLogger.
    const struct {
        const char* chunk;
        LogLevel level;
        const char* line;
    } cases[] = {
        {"Scripts.ScriptLog.Inst:StateLog('entered {0}', 'Lobby')", LogLevel::Info,
         "[Scripts][GameState]entered Lobby"},
        {"Scripts.ScriptLog.Inst:LuaError('x')", LogLevel::Error, "[Scripts][Lua]x"},
        {"Scripts.ScriptLog.Inst:AssistLog('{0}+{1}', 1, 2)", LogLevel::Info, "[Scripts][Assist]1+2"},
        {"Scripts.ScriptLog.Inst:Warn('list {0} {1}', {7, 'y'})", LogLevel::Warning, "[Scripts]list 7 y"},
        {"GameMain.ECS.ECSLog.Inst:Error('vId:{0} is not declared', 'hp')", LogLevel::Error,
         "[ECS]vId:hp is not declared"},
        {"GameMain.ECS.ECSLog.Inst:LuaLog('l')", LogLevel::Info, "[ECS][Lua]l"},
        {"GameMain.ECS.ModuleLogger('Mod'):Exception('e {0}', 1.5)", LogLevel::Exception, "[Mod]e 1.5"},
        {"GameMain.ECS.Node():Log('plain {0}', true)", LogLevel::Info, "plain True"},
        {"local n = GameMain.ECS.Node(); n:SetLogger(GameMain.ECS.ECSLog.Inst); n:Warn('via {0}', 'ecs')",
         LogLevel::Warning, "[ECS]via ecs"},
    };
    for (const auto& c : cases) {
        // "nil" shows that the logging call neither raised an error nor returned a value.
        EXPECT_EQ(Eval(c.chunk), "nil") << c.chunk;
        EXPECT_TRUE(Logged(c.level, c.line)) << c.chunk;
    }
    log.Clear();
    // The script logger drops LuaLog lines when called from a script too, so the evidence is that
    // the text is absent from the log.
    Eval("Scripts.ScriptLog.Inst:LuaLog('dropped')");
    EXPECT_FALSE(log.Contains("dropped"));
}

TEST_F(EcsLua, StoredPropertiesGoThroughScriptStorageHooks) {
    // The key is the owner's module plus the property name. Assigning 6 calls the write hook,
    // while SetValueSliently(7) does not, so the store still holds Int32|6. Reading back turns the
    // text '41' into an integer, following the property's kind. The handlers are removed by the
    // same functions that added them, and the last assignment of 8 then leaves the store
    // untouched.
    EXPECT_EQ(Eval(R"(
        local S = GameMain.ECS.StorageAdapter
        local store = {}
        local function write(key, kind, value) store[key] = kind .. '|' .. tostring(value) end
        local function read(key) return '41' end
        S.AddWriteObjectHandler(write)
        S.AddReadObjectHandler(read)
        local v = ctx:AP('coins', 5):Storage()
        v.Value = 6
        v:SetValueSliently(7)
        local written = store['GameMain.ECS.Context.coins']
        v:ReadFromLocalStorage()
        local readBack = v.Value
        S.RemoveWriteObjectHandler(write)
        S.RemoveReadObjectHandler(read)
        v.Value = 8
        return written .. ',' .. readBack .. ',' .. math.type(readBack) .. ',' .. store['GameMain.ECS.Context.coins']
    )"),
              "Int32|6,41,integer,Int32|6");
}

TEST_F(EcsLua, ComponentsOfOneObjectShareTheirProperties) {
    // Both components use the one PropertyComponent of their object, so b reads the hp that a
    // declared. On a component, AttatchP keeps an existing value: hp stays 3 after the call with
    // 9, whereas on ctx a second AttatchP overwrites. The entity is made around an object that
    // already has its components, and IsHasComponent still finds them.
    EXPECT_EQ(Eval(R"(
        local go = GameObject('Hero')
        local a = go:AddComponent('GameMain.ECS.EntityComponent')
        local b = go:AddComponent('Scripts.GlobalComponent')
        a:AP('hp', 3)
        local before = b:GP('hp').Value
        b:AttatchP('hp', 9)
        local e = ctx:CreateEntity(go)
        b.Entity = e
        return before .. ',' .. a:GP('hp').Value .. ',' ..
               tostring(b.PropertyComponent == go:GetComponent('GameMain.ECS.PropertyComponent')) .. ',' ..
               tostring(b.Entity == e) .. ',' .. tostring(e:IsHasComponent('Scripts.GlobalComponent')) .. ',' .. b.Name
    )"),
              "3,3,true,true,true,Scripts.GlobalComponent");
}

TEST_F(EcsLua, AssistConversionsPickTheOverloadOfTheScriptValue) {
    // The kind of the argument picks the conversion: a plain -1 wraps to 4294967295, while
    // Int64(-1) is refused. A color channel is cut off, not rounded, so 0.5 * 255 = 127.5 becomes
    // 7F, and the hex text leaves out alpha. Packed colors hold alpha in the top byte: 0x80FF0000
    // read as a signed 32-bit number is -2130771968. MaskSet takes the bit number modulo 32, so 33
    // sets bit 1, giving 2. The object path is split at dots and starts below the root.
    const std::pair<const char*, const char*> cases[] = {
        {"return GameMain.ECS.Assist.ToInt('0x10')", "16"},
        {"return GameMain.ECS.Assist.ToUInt(-1)", "4294967295"},
        {"return (pcall(GameMain.ECS.Assist.ToUInt, Int64(-1)))", "false"},
        {"return GameMain.ECS.Assist.ToDouble('  -#1A')", "-26.0"},
        {"return GameMain.ECS.Assist.ToInt(2.5)", "2"},
        {"return GameMain.ECS.Assist.ToLong(true)", "1"},
        {"return GameMain.ECS.Assist.ToSingle(Vector3(4, 5, 6))", "4.0"},
        {"return GameMain.ECS.Assist.ToRGBHex(Color(1, 0.5, 0, 0.2))", "#FF7F00"},
        {"return GameMain.ECS.Assist.ToInt(Color32(255, 0, 0, 128))", "-2130771968"},
        {"local c = GameMain.ECS.Assist.ToColor32(0x80FF0000); return c.a .. ',' .. c.r", "128,255"},
        {"return GameMain.ECS.Assist.MaskSet(0, 33)", "2"},
        {"return GameMain.ECS.Assist.ToDouble('1,000.5', GameMain.ECS.NumberStyles.Any)", "1000.5"},
        {"local root = GameObject('Root'); local a = GameObject('A'); a.transform.parent = root.transform;"
         "local b = GameObject('B'); b.transform.parent = a.transform;"
         "return GameMain.ECS.Assist.FindSceneObjectX(root, 'A.B') == b",
         "true"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
}

}  // namespace
}  // namespace GameMain::ECS
