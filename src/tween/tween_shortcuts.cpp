/*
 * Builds tweens out of getter and setter closures and hands them to the TweenService of the
 * current world. Values of different sizes are packed into a Vector4 so that Tweener can carry
 * them all; the transform functions differ only in the part, axis and end value they pass to
 * TransformTween. Start and Begin sit between building and playing, and a caller gets a tween back
 * whether or not it could be started. The kill and query functions look the service up on each
 * call and answer 0 or false without a world.
 */
#include "tween/tween_shortcuts.h"

#include <string>

#include "engine/log.h"

namespace tween {
namespace {

using engine::Transform;
using engine::Vector3;
using engine::Vector4;

// Starts a tween in the current world; without one the tween is killed at once.
void Begin(const TweenPtr& tween, const char* what) {
    TweenService* service = CurrentService();
    if (!service) {
        engine::Log::Error(std::string("Tween ") + what + ": no world is running");
        // Killed and not merely left out, so active() tells the caller that this tween will not
        // play.
        tween->Kill();
        return;
    }
    service->Add(tween);
}

TweenerPtr Start(TweenerPtr tween, const char* what) {
    Begin(tween, what);
    return tween;
}

// Gives callers a real object in place of null, so they can chain settings without a check. It has
// no getter or setter, which Tweener allows for, and it is never handed to the service.
TweenerPtr Dead(const char* what) {
    engine::Log::Error(std::string("Tween ") + what + ": no transform given");
    auto t = std::make_shared<Tweener>(1, nullptr, nullptr, Vector4{}, 0.0f);
    t->Kill();
    return t;
}

// Which part of a transform a tween writes.
enum class Part { World, Local, Scale };
// -1: all three axes; 0, 1, 2: x, y or z only.
TweenerPtr TransformTween(Transform* transform, Part part, int axis, Vector3 end, float duration,
                          const char* what) {
    if (!transform) return Dead(what);
    // The closures hold this Ref and not the raw pointer: they live as long as the tween, and the
    // transform may be destroyed before it. Both closures look the transform up again on each call
    // and do without it when it is gone.
    engine::Ref<Transform> ref(transform);
    auto read = [ref, part]() -> Vector3 {
        Transform* t = ref.get();
        if (!t) return {};
        return part == Part::World ? t->position()
                                   : (part == Part::Local ? t->localPosition() : t->localScale());
    };
    auto write = [ref, part](Vector3 v) {
        Transform* t = ref.get();
        if (!t) return;
        if (part == Part::World) {
            t->set_position(v);
        } else if (part == Part::Local) {
            t->set_localPosition(v);
        } else {
            t->set_localScale(v);
        }
    };
    auto component = [](Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    TweenerPtr tween;
    // All three axes travel as x, y and z with w at 0. A single axis travels in x alone, whichever
    // axis it is, and is put back in its place by the setter.
    if (axis < 0) {
        tween = std::make_shared<Tweener>(
            3, [read] { return Vector4(read(), 0); }, [write](const Vector4& v) { write(v.xyz()); },
            Vector4(end, 0), duration);
    } else {
        // Only the one axis: the others are read fresh each frame, so other tweens may move them.
        tween = std::make_shared<Tweener>(
            1, [read, axis, component] { return Vector4(component(read(), axis), 0, 0, 0); },
            [read, write, axis](const Vector4& v) {
                // Example: MoveX to 5 on a transform at (1, 2, 3) starts from 1, and at an eased
                // fraction of 0.5 the setter gets 3 and writes (3, 2, 3). If a MoveY has meanwhile
                // brought y to 7, the same step writes (3, 7, 3).
                Vector3 p = read();
                (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v.x;
                write(p);
            },
            Vector4(component(end, axis), 0, 0, 0), duration);
    }
    // Bound and target are set separately because they do different jobs: the bound ends the tween
    // with the transform, the target lets KillTweensOf find it. A caller may file the tween under
    // something else with SetTarget, and the bound still holds.
    tween->SetBound(transform);
    tween->SetTarget(static_cast<const engine::Object*>(transform));
    return Start(tween, what);
}

}  // namespace

// Service<TweenService>() makes the service on first use, so even a mere query such as IsTweening
// can bring it into being.
TweenService* CurrentService() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<TweenService>() : nullptr;
}

TweenerPtr ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration) {
    // The wrapping closure is never empty itself, so Tweener's own null checks cannot notice a
    // missing getter or setter; both are tested here. Without a getter the tween starts from 0,
    // and without a setter it only runs its time and callbacks.
    auto get = [getter = std::move(getter)] { return Vector4(getter ? getter() : 0.0f, 0, 0, 0); };
    auto set = [setter = std::move(setter)](const Vector4& v) {
        if (setter) setter(v.x);
    };
    return Start(std::make_shared<Tweener>(1, get, set, Vector4(end, 0, 0, 0), duration), "ToFloat");
}

TweenerPtr ToVector2(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
                     engine::Vector2 end, float duration) {
    auto get = [getter = std::move(getter)] {
        engine::Vector2 v = getter ? getter() : engine::Vector2{};
        return Vector4(v.x, v.y, 0, 0);
    };
    auto set = [setter = std::move(setter)](const Vector4& v) {
        if (setter) setter(engine::Vector2{v.x, v.y});
    };
    // With two dimensions Tweener keeps z and w at their start value, which the getter above sets
    // to 0.
    return Start(std::make_shared<Tweener>(2, get, set, Vector4(end.x, end.y, 0, 0), duration), "ToVector2");
}

TweenerPtr ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                     float duration) {
    auto get = [getter = std::move(getter)] { return Vector4(getter ? getter() : Vector3{}, 0); };
    auto set = [setter = std::move(setter)](const Vector4& v) {
        if (setter) setter(v.xyz());
    };
    return Start(std::make_shared<Tweener>(3, get, set, Vector4(end, 0), duration), "ToVector3");
}

TweenerPtr Move(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Part::World, -1, end, d, "Move");
}
// Only the component named by the axis is taken from the end vector, so the zeros in the other
// places are never written. The same goes for the other single-axis functions.
TweenerPtr MoveX(Transform* t, float x, float d) {
    return TransformTween(t, Part::World, 0, {x, 0, 0}, d, "MoveX");
}
TweenerPtr MoveY(Transform* t, float y, float d) {
    return TransformTween(t, Part::World, 1, {0, y, 0}, d, "MoveY");
}
TweenerPtr MoveZ(Transform* t, float z, float d) {
    return TransformTween(t, Part::World, 2, {0, 0, z}, d, "MoveZ");
}
TweenerPtr LocalMove(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Part::Local, -1, end, d, "LocalMove");
}
TweenerPtr LocalMoveX(Transform* t, float x, float d) {
    return TransformTween(t, Part::Local, 0, {x, 0, 0}, d, "LocalMoveX");
}
TweenerPtr LocalMoveY(Transform* t, float y, float d) {
    return TransformTween(t, Part::Local, 1, {0, y, 0}, d, "LocalMoveY");
}
TweenerPtr LocalMoveZ(Transform* t, float z, float d) {
    return TransformTween(t, Part::Local, 2, {0, 0, z}, d, "LocalMoveZ");
}
TweenerPtr Scale(Transform* t, Vector3 end, float d) {
    return TransformTween(t, Part::Scale, -1, end, d, "Scale");
}
// Each axis goes from its own start value to s: a scale of (1, 2, 4) on its way to 2 is (1.5, 2,
// 3) at an eased fraction of 0.5.
TweenerPtr Scale(Transform* t, float s, float d) {
    return TransformTween(t, Part::Scale, -1, {s, s, s}, d, "Scale");
}
TweenerPtr ScaleX(Transform* t, float x, float d) {
    return TransformTween(t, Part::Scale, 0, {x, 0, 0}, d, "ScaleX");
}
TweenerPtr ScaleY(Transform* t, float y, float d) {
    return TransformTween(t, Part::Scale, 1, {0, y, 0}, d, "ScaleY");
}
TweenerPtr ScaleZ(Transform* t, float z, float d) {
    return TransformTween(t, Part::Scale, 2, {0, 0, z}, d, "ScaleZ");
}

// The sequence goes to the service while still empty. It first moves in a later frame, which
// leaves the caller the rest of this one to fill it.
SequencePtr NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    Begin(sequence, "NewSequence");
    return sequence;
}

// The call hangs on OnComplete, so a plain kill drops it, while a kill with complete set jumps to
// the end and makes the call early.
SequencePtr DelayedCall(float delay, Callback fn) {
    SequencePtr sequence = NewSequence();
    sequence->AppendInterval(delay);
    sequence->OnComplete(std::move(fn));
    return sequence;
}

int KillTweensOf(const engine::Object* target, bool complete) {
    TweenService* s = CurrentService();
    return s ? s->Kill(target, complete) : 0;
}

int KillTweensOf(const void* key, bool complete) {
    TweenService* s = CurrentService();
    return s ? s->Kill(key, complete) : 0;
}

int KillAllTweens(bool complete) {
    TweenService* s = CurrentService();
    return s ? s->KillAll(complete) : 0;
}

bool IsTweening(const engine::Object* target) {
    TweenService* s = CurrentService();
    return s && s->IsTweening(target);
}

}  // namespace tween
