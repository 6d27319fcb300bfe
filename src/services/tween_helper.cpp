/*
 * Wraps Lua functions in shared records that tween callbacks capture, and passes script settings
 * on to the tween layer. The value tweens and the timer install a kill handler that releases their
 * functions, while a completion function is released by RunCompletion right after its call. The
 * functions that take an existing tween first pass it through Usable, so a null one costs a
 * warning and nothing more. Ease and loop codes are converted here, just before they reach the
 * tween.
 */
#include "services/tween_helper.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "luabind/error.h"
#include "luabind/object_convert.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

// What a value tween calls each update: OnUpdate(value, self).
struct UpdateCall {
    // Released by the tween's kill handler; self has no explicit release and goes when the last
    // closure holding this record is destroyed.
    luabind::LuaFunction fn;
    luabind::LuaRef self;
};

// A timer's two calls.
struct TimerCalls {
    luabind::LuaFunction onCall;
    luabind::LuaFunction onFinish;
};

// One completion call: func() or func(self).
struct CompletionCall {
    luabind::LuaFunction fn;
    luabind::LuaRef self;
    // Kept apart from self because func(self) must pass one argument even when self is nil, while
    // func() passes none.
    bool withSelf;
};

// Pushes the function first and then self, the order a Lua call expects, and asks for no results.
// Without a Lua state there is nothing to call, and only the references are dropped. An error is
// logged with its traceback and goes no further, so the releases below run either way.
void RunCompletion(CompletionCall& call) {
    lua_State* L = call.fn.state();
    if (L) {
        call.fn.Push(L);
        if (call.withSelf) call.self.Push(L);
        luabind::CallError error;
        if (!luabind::ProtectedCall(L, call.withSelf ? 1 : 0, 0, &error))
            engine::Log::Write(engine::LogLevel::Error,
                               "TweenHelper: a completion callback failed: " + error.message,
                               error.traceback);
    }
    call.fn.Reset();
    // Only a table is let go at once; a self of another type stays until the record itself is
    // destroyed.
    if (call.withSelf && call.self.type() == LUA_TTABLE) call.self.Reset();
}

// The record is shared so that the closure and the running call can both own it. RunCompletion
// works on a reference to it and still resets its members after the Lua call, so the local copy
// must outlive that call even if the closure is gone by then.
void InstallCompletion(const tween::TweenPtr& t, luabind::LuaFunction func, luabind::LuaRef self,
                       bool withSelf) {
    auto call = std::make_shared<CompletionCall>(CompletionCall{std::move(func), std::move(self), withSelf});
    t->OnComplete([call] {
        // The callback may replace this very completion (and so destroy this closure) while it runs.
        std::shared_ptr<CompletionCall> keep = call;
        RunCompletion(*keep);
    });
}

// The name passed in what only labels the warning, so a caller in the scripts can be found. The
// setters return nothing, so this log line is the sole sign that a call had no effect.
bool Usable(const tween::TweenPtr& t, const char* what) {
    if (t) return true;
    engine::Log::Warning(std::string("TweenHelper.") + what + ": no tween was given");
    return false;
}

}  // namespace

// The getter always yields start and the setter only forwards to Lua, so the current value lives
// in the tween and not in any variable here. From 0 to 10 over 2 seconds with a linear ease,
// OnUpdate gets about 5 after one second. The update and kill closures share one record, which is
// how the kill handler can release the function that updates use.
tween::TweenerPtr TweenHelper::TweenFloat(float start, float end, float duration,
                                          luabind::LuaFunction OnUpdate, luabind::LuaRef self, int easeType) {
    auto call = std::make_shared<UpdateCall>(UpdateCall{std::move(OnUpdate), std::move(self)});
    // OnUpdate goes when the tween ends, completed or killed: nothing can call it after that.
    tween::TweenerPtr t = tween::ToFloat([start] { return start; },
                                         [call](float v) { call->fn.Call(v, call->self); }, end, duration);
    t->OnKill([call] { call->fn.Reset(); });
    t->SetEase(tween::EaseFromCode(easeType));
    return t;
}

// Works as TweenFloat does but sets no ease, so the tween keeps the layer's default until SetEase
// is called on the result.
tween::TweenerPtr TweenHelper::TweenVector2(engine::Vector2 start, engine::Vector2 end, float duration,
                                            luabind::LuaFunction OnUpdate, luabind::LuaRef self) {
    auto call = std::make_shared<UpdateCall>(UpdateCall{std::move(OnUpdate), std::move(self)});
    tween::TweenerPtr t =
        tween::ToVector2([start] { return start; },
                         [call](engine::Vector2 v) { call->fn.Call(v, call->self); }, end, duration);
    t->OnKill([call] { call->fn.Reset(); });
    return t;
}

tween::TweenerPtr TweenHelper::TweenVector3(engine::Vector3 start, engine::Vector3 end, float duration,
                                            luabind::LuaFunction OnUpdate, luabind::LuaRef self) {
    auto call = std::make_shared<UpdateCall>(UpdateCall{std::move(OnUpdate), std::move(self)});
    tween::TweenerPtr t =
        tween::ToVector3([start] { return start; },
                         [call](engine::Vector3 v) { call->fn.Call(v, call->self); }, end, duration);
    t->OnKill([call] { call->fn.Reset(); });
    return t;
}

// Each loop of the tween is one interval. With counter 3 and interval 0.5, onCall runs after about
// 0.5, 1.0 and 1.5 seconds, and onFinish follows the third. With -1 the loops never run out, so
// onFinish is not reached by itself and both functions are held until the tween is killed.
tween::TweenerPtr TweenHelper::To(int counter, float interval, luabind::LuaFunction onCall,
                                  luabind::LuaFunction onFinish) {
    auto calls = std::make_shared<TimerCalls>(TimerCalls{std::move(onCall), std::move(onFinish)});
    // An empty tween whose only product is time: it reads 0 and writes nothing.
    tween::TweenerPtr t = tween::ToFloat([] { return 0.0f; }, [](float) {}, 0.0f, interval);
    t->SetLoops(counter);
    t->OnStepComplete([calls] { calls->onCall.Call(); });
    t->OnComplete([calls] { calls->onFinish.Call(); });
    t->OnKill([calls] {
        calls->onCall.Reset();
        calls->onFinish.Reset();
    });
    return t;
}

// A tween keeps one completion callback, so calling this on a timer made by To replaces the call
// to its onFinish.
void TweenHelper::OnComplete(const tween::TweenPtr& tweener, luabind::LuaFunction func) {
    if (Usable(tweener, "OnComplete")) InstallCompletion(tweener, std::move(func), {}, false);
}

void TweenHelper::OnComplete(const tween::TweenPtr& tweener, luabind::LuaFunction func,
                             luabind::LuaRef self) {
    if (Usable(tweener, "OnComplete")) InstallCompletion(tweener, std::move(func), std::move(self), true);
}

void TweenHelper::OnCompleteForSequence(const tween::TweenPtr& sequence, luabind::LuaFunction func,
                                        luabind::LuaRef self) {
    if (Usable(sequence, "OnCompleteForSequence"))
        InstallCompletion(sequence, std::move(func), std::move(self), true);
}

void TweenHelper::SetEase(const tween::TweenPtr& tweener, int ease) {
    if (Usable(tweener, "SetEase")) tweener->SetEase(tween::EaseFromCode(ease));
}

void TweenHelper::SetEaseForSequence(const tween::TweenPtr& sequence, int ease) {
    if (Usable(sequence, "SetEaseForSequence")) sequence->SetEase(tween::EaseFromCode(ease));
}

void TweenHelper::SetDelay(const tween::TweenPtr& tweener, float delay) {
    if (Usable(tweener, "SetDelay")) tweener->SetDelay(delay);
}

void TweenHelper::SetDelayForSequence(const tween::TweenPtr& sequence, float delay) {
    if (Usable(sequence, "SetDelayForSequence")) sequence->SetDelay(delay);
}

void TweenHelper::SetLoops(const tween::TweenPtr& tweener, int loops) {
    if (Usable(tweener, "SetLoops")) tweener->SetLoops(loops);
}

// The last argument is a loop type code and not a flag: 0 restarts, 1 goes back and forth, 2
// builds on the previous end. Each direction counts as a loop, so loops 4 with code 1 goes there
// and back twice.
void TweenHelper::SetLoops(const tween::TweenPtr& tweener, int loops, int yoyo) {
    if (Usable(tweener, "SetLoops")) tweener->SetLoops(loops, tween::LoopTypeFromCode(yoyo));
}

void TweenHelper::SetLoopsForSequence(const tween::TweenPtr& sequence, int loops, int yoyo) {
    if (Usable(sequence, "SetLoopsForSequence")) sequence->SetLoops(loops, tween::LoopTypeFromCode(yoyo));
}

// For a pointer to a class derived from engine::Object, C++ prefers this overload to the const
// void* one, so engine objects are not filed as plain keys by accident.
void TweenHelper::SetTarget(const tween::TweenPtr& tweener, const engine::Object* target) {
    if (Usable(tweener, "SetTarget")) tweener->SetTarget(target);
}

void TweenHelper::SetTarget(const tween::TweenPtr& tweener, const void* key) {
    if (Usable(tweener, "SetTarget")) tweener->SetTarget(key);
}

void TweenHelper::SetTargetForSequence(const tween::TweenPtr& sequence, const engine::Object* target) {
    if (Usable(sequence, "SetTargetForSequence")) sequence->SetTarget(target);
}

void TweenHelper::SetTargetForSequence(const tween::TweenPtr& sequence, const void* key) {
    if (Usable(sequence, "SetTargetForSequence")) sequence->SetTarget(key);
}

tween::TweenerPtr TweenHelper::BreathScale(engine::Transform* tf, float toScale, float duration) {
    tween::TweenerPtr t = tween::Scale(tf, toScale, duration);
    t->SetLoops(-1, tween::LoopType::Yoyo);
    return t;
}

}  // namespace Scripts
