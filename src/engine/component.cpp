/*
 * Answers a component's questions about its scene object by forwarding them there, with neutral
 * results while none is attached. Enabling, disabling and coroutines go through the object's
 * world, which makes the lifecycle calls and runs the routines.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

World* Component::world() const { return gameObject_ ? gameObject_->world() : nullptr; }

const std::string& Component::name() const {
    // The result is a reference, so the detached case needs a string that outlives the call.
    static const std::string kEmpty;
    return gameObject_ ? gameObject_->name() : kEmpty;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored before this exit, so a change made while detached or awaiting destruction
    // is kept without a lifecycle call.
    if (!gameObject_ || destroyPending_ || !World::TakesLifecycleCalls(this)) return;
    World* w = gameObject_->world();
    if (enabled && gameObject_->activeInHierarchy()) {
        w->Activate(this);
    } else if (!enabled && live_) {
        w->Deactivate(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};  // as on the phone: inactive objects run none
    gameObject_->world()->StartsOwningRoutines(this);
    return gameObject_->world()->routines().Start(std::move(routine), this);
}

void Component::StopAllCoroutines() {
    // ownsRoutines_ spares a component that never started a routine the call into the world.
    if (gameObject_ && ownsRoutines_) gameObject_->world()->routines().StopOwnedBy(this);
}

std::string MessageArg::text() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        char buf[32];
        // Nine significant digits: 0.1 gives "0.1", and 1234567890.0 gives "1.23456789e+09".
        snprintf(buf, sizeof buf, "%.9g", *d);
        return buf;
    }
    return {};
}

}  // namespace engine
