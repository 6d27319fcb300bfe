// The tween helper driven from Lua in a headless world: the timer's calls and their times, completion
// callbacks that raise, value tweens reporting to Lua with the references released when they end, the
// settings by code, and the breathing scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "lua/platform_bindings.h"
#include "luabind/lua_fixture.h"
#include "services/lua_bindings.h"
#include "tween/sequence.h"
#include "tween/tweener.h"

namespace {

// One frame of the headless clock. A tween is looked at only when a frame runs, so an interval
// that ends between two frames is seen up to this much late.
constexpr double kFrame = 1.0 / 60.0;

// Release is tested through the global table `weak`. A script enters a function or table there as
// a key and lets its own locals end with the chunk; from then on only the tween side can keep the
// key alive, and AnythingKept tells whether it does.
class TweenHelperLua : public luatest::LuaTest {
protected:
    TweenHelperLua() {
        lua::RegisterPlatformBindings(lua);
        services::RegisterServicesBindings(lua);
        // Functions and tables put in `weak` are not kept alive by it.
        Run("weak = setmetatable({}, {__mode = 'k'})");
    }

    // Whether anything the scripts put in `weak` is still alive after a full collection.
    bool AnythingKept() {
        // Two collections are needed: the first may run finalizers of userdata that hold Lua
        // references, and what those let go of can only be collected by the second.
        lua.CollectGarbage();
        lua.CollectGarbage();
        // A failed evaluation counts as something kept, so a broken check fails the test instead
        // of passing it.
        return Eval<bool>("next(weak) ~= nil").value_or(true);
    }

    // Gives null when the evaluation yields no tween. Callers dereference the result directly, so
    // the script must have set the global first.
    std::shared_ptr<tween::Tween> TweenOf(const std::string& global) {
        return Eval<std::shared_ptr<tween::Tween>>(global).value_or(nullptr);
    }

    // As a member of this class, the world exists before the constructor body registers the
    // bindings, and it is destroyed before the LuaTest base.
    qbtest::HeadlessWorld world;
};

TEST_F(TweenHelperLua, ATimerCallsOnEachIntervalAndFinishesOnceWithTheLastCall) {
    Run(R"(
        calls, finished = {}, {}
        local onCall = function() calls[#calls + 1] = Time.time end
        local onFinish = function() finished[#finished + 1] = Time.time end
        weak[onCall], weak[onFinish] = true, true
        start = Time.time
        TweenHelper.To(3, 0.5, onCall, onFinish)
    )");
    // The last call is due at 1.5 s. The extra second would bring out a fourth call or a second
    // finish.
    world.RunSeconds(2.5);
    ASSERT_EQ(Eval<int>("#calls"), 3);
    ASSERT_EQ(Eval<int>("#finished"), 1);
    // Call 2, for example, is due at 1.0 s and may be seen from 0.9999 s to just under 1.0168 s:
    // never early, and at most one frame late.
    for (int k = 1; k <= 3; ++k) {
        double at = *Eval<double>("calls[" + std::to_string(k) + "] - start");
        EXPECT_GE(at, 0.5 * k - 1e-4) << "call " << k;
        EXPECT_LT(at, 0.5 * k + kFrame + 1e-4) << "call " << k;
    }
    // Time.time stands still within a frame, so equal values mean that the finish came in the same
    // frame as the third call.
    EXPECT_EQ(Eval<bool>("finished[1] == calls[3]"), true);
    EXPECT_FALSE(AnythingKept());

    // Forever: it keeps calling until killed, and killing it lets go of its functions.
    Run(R"(
        ticks = 0
        local tick = function() ticks = ticks + 1 end
        weak[tick] = true
        forever = TweenHelper.To(-1, 0.1, tick, nil)
    )");
    // 1.05 s lies midway between the tenth call at 1.0 s and the eleventh at 1.1 s, so a frame of
    // lateness cannot change the count.
    world.RunSeconds(1.05);
    EXPECT_EQ(Eval<int>("ticks"), 10);
    // The global `forever` still holds the tween afterwards, so it is the kill, not the collection
    // of the tween, that has to release `tick`.
    Run("forever:Kill(false)");
    EXPECT_FALSE(AnythingKept());
}

TEST_F(TweenHelperLua, ACompletionCallbackThatRaisesIsLoggedReleasedAndTheGameGoesOn) {
    Run(R"(
        local owner = {name = 'box'}
        local function bad(self) error('boom in ' .. self.name) end
        local function alsoBad() error('second boom') end
        weak[bad], weak[owner], weak[alsoBad] = true, true, true
        failing = TweenHelper.TweenFloat(0, 1, 0.2, nil, nil, 1)
        TweenHelper.OnComplete(failing, bad, owner)
        TweenHelper.OnComplete(TweenHelper.To(1, 0.25, nil, nil), alsoBad)
        later = false
        TweenHelper.To(1, 0.5, nil, function() later = true end)
    )");
    // Past the ends at 0.2 s and 0.25 s but short of the timer at 0.5 s. The different ends also
    // fix the order in which the two errors are logged.
    world.RunSeconds(0.3);
    std::vector<engine::LogEntry> errors;
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error && e.message.find("boom") != std::string::npos)
            errors.push_back(e);
    ASSERT_EQ(errors.size(), 2u);
    // The name "box" can only come from `owner`, so this also proves that the table was passed as
    // self.
    EXPECT_NE(errors[0].message.find("boom in box"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].stackTrace.find("stack traceback:"), std::string::npos);
    // The script text begins with a line break, so its third line is the one where `bad` raises.
    // Adding a line above that function changes the number expected here.
    EXPECT_NE(errors[0].stackTrace.find("test:3:"), std::string::npos) << errors[0].stackTrace;
    EXPECT_NE(errors[1].message.find("second boom"), std::string::npos);
    EXPECT_TRUE(TweenOf("failing")->complete());

    // 0.6 s in all, past the timer at 0.5 s, which must still run after two callbacks have raised.
    world.RunSeconds(0.3);
    EXPECT_EQ(Eval<bool>("later"), true);
    EXPECT_FALSE(AnythingKept());  // the functions and the owner table were released
    // The failed calls must leave neither error values nor handlers behind on the Lua stack.
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(TweenHelperLua, ValueTweensReportEachValueWithSelfAndLetGoOfOnUpdateAtTheEnd) {
    struct Case {
        const char* label;
        const char* make;   // an expression building the tween with `report` and `owner`
        const char* value;  // what `report` records of the value v
        double end;
        tween::Ease ease;
    };
    // `value` reduces each vector to one number, so a single comparison serves all rows: 4 + 2 = 6
    // and 2 + 3 + 4 = 9. The float form passes ease code 1 and gets Linear; the vector forms pass
    // no ease and get the default.
    const Case cases[] = {
        {"float", "TweenHelper.TweenFloat(2, 10, 0.5, report, owner, 1)", "v", 10, tween::Ease::Linear},
        {"vector2", "TweenHelper.TweenVector2(Vector2(0, 0), Vector2(4, 2), 0.5, report, owner)", "v.x + v.y",
         6, tween::kDefaultEase},
        {"vector3", "TweenHelper.TweenVector3(Vector3(1, 1, 1), Vector3(2, 3, 4), 0.5, report, owner)",
         "v.x + v.y + v.z", 9, tween::kDefaultEase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row's two expressions are pasted into one chunk, so that `c.make` can see the local
        // `report`. `sawOwner` stays false once a single call comes with another self.
        Run(std::string(R"(
            owner = {}
            count, last, sawOwner = 0, nil, true
            local report = function(v, self)
                count = count + 1
                last = )") +
            c.value + R"(
                sawOwner = sawOwner and self == owner
            end
            weak[report] = true
            t = )" +
            c.make);
        EXPECT_EQ(TweenOf("t")->ease(), c.ease);
        world.RunSeconds(0.6);
        // 0.5 s is 30 frames at 60 a second; one report fewer is accepted. The fallbacks 0 and -1
        // make a missing result fail.
        EXPECT_GE(Eval<int>("count").value_or(0), 29);
        // The last report has to carry the end value itself, not the value of the last frame
        // before the end.
        EXPECT_NEAR(Eval<double>("last").value_or(-1), c.end, 1e-5);
        EXPECT_EQ(Eval<bool>("sawOwner"), true);
        EXPECT_FALSE(AnythingKept());
    }

    // Killed before its end, a tween lets go of OnUpdate too.
    Run(R"(
        local report = function() end
        weak[report] = true
        t = TweenHelper.TweenFloat(0, 1, 5, report, nil, 1)
    )");
    // Two frames set the 5 s tween going but leave it far from its end, so only the kill can
    // release `report`.
    world.RunFrames(2);
    Run("t:Kill(false)");
    EXPECT_FALSE(AnythingKept());
}

TEST_F(TweenHelperLua, SettingsByCodeReachTheTween) {
    struct Case {
        const char* script;  // applied to a fresh timer `t`
        std::function<void(const tween::Tween&)> check;
    };
    // The rows pin the numbers scripts use to the enum values they select: loop type 1 is Yoyo, 2
    // is Incremental, and leaving it out gives Restart. The last row shows the target indirectly,
    // by killing the tween through the table it was given.
    const Case cases[] = {
        {"TweenHelper.SetLoops(t, 3)",
         [](const tween::Tween& t) {
             EXPECT_EQ(t.loops(), 3);
             EXPECT_EQ(t.loopType(), tween::LoopType::Restart);
         }},
        {"TweenHelper.SetLoops(t, -1, 1)",
         [](const tween::Tween& t) {
             EXPECT_EQ(t.loops(), -1);
             EXPECT_EQ(t.loopType(), tween::LoopType::Yoyo);
         }},
        {"TweenHelper.SetLoops(t, 2, 2)",
         [](const tween::Tween& t) { EXPECT_EQ(t.loopType(), tween::LoopType::Incremental); }},
        {"TweenHelper.SetDelay(t, 0.25)", [](const tween::Tween& t) { EXPECT_FLOAT_EQ(t.delay(), 0.25f); }},
        {"TweenHelper.SetEase(t, 30)",
         [](const tween::Tween& t) { EXPECT_EQ(t.ease(), tween::Ease::OutBounce); }},
        {"TweenHelper.SetEase(t, 35)",
         [](const tween::Tween& t) { EXPECT_EQ(t.ease(), tween::Ease::InOutFlash); }},
        {"key = {}; TweenHelper.SetTarget(t, key); killed = tween.Tween.KillTweensOf(key, false)",
         [](const tween::Tween& t) { EXPECT_FALSE(t.active()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each row replaces `t` with a new timer, so no setting carries over from the row before.
        Run(std::string("t = TweenHelper.To(1, 1, nil, nil) ") + c.script);
        c.check(*TweenOf("t"));
    }

    // The sequence forms, and a completion with self.
    Run(R"(
        s = tween.Sequence.New()
        s:Append(TweenHelper.To(1, 0.2, nil, nil))
        TweenHelper.SetEaseForSequence(s, 1)
        TweenHelper.SetLoopsForSequence(s, 2, 1)
        TweenHelper.SetDelayForSequence(s, 0.1)
        TweenHelper.OnCompleteForSequence(s, function(self) seqDone = self.name end, {name = 'seq'})
    )");
    auto s = TweenOf("s");
    EXPECT_EQ(s->ease(), tween::Ease::Linear);
    EXPECT_EQ(s->loopType(), tween::LoopType::Yoyo);
    EXPECT_FLOAT_EQ(s->delay(), 0.1f);
    // The sequence ends at 0.1 + 2 * 0.2 = 0.5 s. The checks at 0.45 s and 0.55 s lie on either
    // side of that.
    world.RunSeconds(0.45);
    EXPECT_EQ(Eval<bool>("seqDone == nil"), true);  // delay 0.1 s and two loops of 0.2 s
    world.RunSeconds(0.1);
    EXPECT_EQ(Eval<std::string>("seqDone"), "seq");

    // A missing tween is a warning, not an error.
    Run("TweenHelper.SetEase(nil, 1)");
    EXPECT_TRUE(log.Contains("TweenHelper.SetEase: no tween was given"));
}

TEST_F(TweenHelperLua, ABreathingScalePulsesUntilKilled) {
    Run(R"(
        heart = GameObject('Heart')
        breath = TweenHelper.BreathScale(heart.transform, 1.1, 0.6)
    )");
    auto* heart = engine::GameObject::Find("Heart");
    ASSERT_NE(heart, nullptr);
    // Both start outside the range the scale can reach, so the first frame replaces them.
    float highest = 0, lowest = 10;
    int peaks = 0;
    bool rising = true;
    float previous = 1;
    for (int frame = 0; frame < 180; ++frame) {  // 3 s: two and a half pulses
        world.RunFrames(1);
        float s = heart->transform()->localScale().x;
        highest = std::max(highest, s);
        lowest = std::min(lowest, s);
        // A peak is counted on the first falling frame after a rise. An unchanged scale counts as
        // rising, so a flat top is not counted until it falls.
        if (rising && s < previous) ++peaks;
        rising = s >= previous;
        previous = s;
    }
    EXPECT_NEAR(highest, 1.1f, 1e-3);
    EXPECT_NEAR(lowest, 1.0f, 2e-3);
    EXPECT_EQ(peaks, 2);  // at 0.6 s and 1.8 s; the one at 3.0 s is the last frame
    EXPECT_TRUE(TweenOf("breath")->active());

    // The script never set a target, so the kill finds the tween only because BreathScale made the
    // transform its target.
    Run("tween.Tween.KillTweensOf(heart.transform, false)");
    // Read after the kill: the check is that nothing moves the scale any more, not at which value
    // it stopped.
    float frozen = heart->transform()->localScale().x;
    world.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(heart->transform()->localScale().x, frozen);
    EXPECT_FALSE(TweenOf("breath")->active());
}

}  // namespace
