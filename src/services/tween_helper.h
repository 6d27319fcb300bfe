// TweenHelper: the scripts' way into the tweening layer. Lua functions become tween callbacks, and the
// integer codes the scripts pass become eases and loop types.
//
//   TweenFloat / TweenVector2 / TweenVector3   a value from start to end; every update calls
//                                              OnUpdate(value, self)
//   To(counter, interval, onCall, onFinish)    a timer: onCall() after each of `counter` runs of
//                                              `interval` seconds (-1: forever), onFinish() after the last
//   OnComplete / OnCompleteForSequence         func() or func(self) once, at completion
//   SetEase / SetDelay / SetLoops / SetTarget  settings by code (ease 0..35; loop type 0 restart,
//                                              1 yoyo, 2 incremental), also ...ForSequence
//   BreathScale(tf, toScale, duration)         scale to toScale and back, forever
//
// Ownership of Lua references: OnUpdate (and a timer's two functions) are released when the tween ends
// — completed or killed — and a completion function right after its one call, with its `self` when that
// is a table. An error raised by a completion function is written to the error log with its Lua
// traceback and swallowed; the tween and the frame go on. Errors in OnUpdate, onCall and onFinish are
// logged by the bridge as Lua exceptions, and the tween goes on too. Main thread only.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "luabind/ref.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace Scripts {

class TweenHelper {
public:
    static tween::TweenerPtr TweenFloat(float start, float end, float duration, luabind::LuaFunction OnUpdate,
                                        luabind::LuaRef self, int easeType);
    static tween::TweenerPtr TweenVector2(engine::Vector2 start, engine::Vector2 end, float duration,
                                          luabind::LuaFunction OnUpdate, luabind::LuaRef self);
    static tween::TweenerPtr TweenVector3(engine::Vector3 start, engine::Vector3 end, float duration,
                                          luabind::LuaFunction OnUpdate, luabind::LuaRef self);
    static tween::TweenerPtr To(int counter, float interval, luabind::LuaFunction onCall,
                                luabind::LuaFunction onFinish);

    static void OnComplete(const tween::TweenPtr& tweener, luabind::LuaFunction func);
    static void OnComplete(const tween::TweenPtr& tweener, luabind::LuaFunction func, luabind::LuaRef self);
    static void OnCompleteForSequence(const tween::TweenPtr& sequence, luabind::LuaFunction func,
                                      luabind::LuaRef self);

    static void SetEase(const tween::TweenPtr& tweener, int ease);
    static void SetEaseForSequence(const tween::TweenPtr& sequence, int ease);
    static void SetDelay(const tween::TweenPtr& tweener, float delay);
    static void SetDelayForSequence(const tween::TweenPtr& sequence, float delay);
    static void SetLoops(const tween::TweenPtr& tweener, int loops);
    static void SetLoops(const tween::TweenPtr& tweener, int loops, int yoyo);
    static void SetLoopsForSequence(const tween::TweenPtr& sequence, int loops, int yoyo);
    // Files the tween under an engine object (its destruction also stops the tween) ...
    static void SetTarget(const tween::TweenPtr& tweener, const engine::Object* target);
    // ... or under any other key (a script table), for killing by target.
    static void SetTarget(const tween::TweenPtr& tweener, const void* key);
    static void SetTargetForSequence(const tween::TweenPtr& sequence, const engine::Object* target);
    static void SetTargetForSequence(const tween::TweenPtr& sequence, const void* key);

    static tween::TweenerPtr BreathScale(engine::Transform* tf, float toScale, float duration);
};

}  // namespace Scripts
