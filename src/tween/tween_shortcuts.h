// Shortcuts: make a tween and start it playing in the current world.
//
//   ToFloat / ToVector2 / ToVector3     a value through a getter and a setter
//   Move / MoveX / MoveY / MoveZ        a transform's world position (all axes or one)
//   LocalMove / LocalMoveX / Y / Z      its local position
//   Scale / ScaleX / ScaleY / ScaleZ    its local scale (Scale(t, s) scales all three axes to s)
//   NewSequence                         an empty sequence
//   DelayedCall                         a call after some seconds of game time, once
//   KillTweensOf / KillAllTweens / IsTweening    the current world's TweenService
//
// Transform tweens are filed under their transform (SetTarget) and stop quietly when it is destroyed. A
// single-axis tween writes only its axis, so tweens of different axes of one transform play together.
// Without a transform, or without a world, the error is logged and the tween returned is already killed,
// so chained settings on it are harmless.
#pragma once

#include <functional>

#include "engine/math.h"
#include "engine/transform.h"
#include "tween/sequence.h"
#include "tween/tween_service.h"
#include "tween/tweener.h"

namespace tween {

TweenerPtr ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration);
TweenerPtr ToVector2(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
                     engine::Vector2 end, float duration);
TweenerPtr ToVector3(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                     engine::Vector3 end, float duration);

TweenerPtr Move(engine::Transform* transform, engine::Vector3 end, float duration);
TweenerPtr MoveX(engine::Transform* transform, float end, float duration);
TweenerPtr MoveY(engine::Transform* transform, float end, float duration);
TweenerPtr MoveZ(engine::Transform* transform, float end, float duration);
TweenerPtr LocalMove(engine::Transform* transform, engine::Vector3 end, float duration);
TweenerPtr LocalMoveX(engine::Transform* transform, float end, float duration);
TweenerPtr LocalMoveY(engine::Transform* transform, float end, float duration);
TweenerPtr LocalMoveZ(engine::Transform* transform, float end, float duration);
TweenerPtr Scale(engine::Transform* transform, engine::Vector3 end, float duration);
TweenerPtr Scale(engine::Transform* transform, float end, float duration);
TweenerPtr ScaleX(engine::Transform* transform, float end, float duration);
TweenerPtr ScaleY(engine::Transform* transform, float end, float duration);
TweenerPtr ScaleZ(engine::Transform* transform, float end, float duration);

SequencePtr NewSequence();
// Calls fn once, `delay` seconds of game time from now (a sequence that only waits); kill it to cancel.
SequencePtr DelayedCall(float delay, Callback fn);

// The current world's TweenService, or null without a world.
TweenService* CurrentService();
int KillTweensOf(const engine::Object* target, bool complete = false);
int KillTweensOf(const void* key, bool complete = false);
int KillAllTweens(bool complete = false);
bool IsTweening(const engine::Object* target);

}  // namespace tween
