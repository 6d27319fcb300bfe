/*
 * Keeps a stack of state handlers, runs the top one on Update and lets it change the stack
 * meanwhile. Both run paths call through a local copy, so a handler that pops itself stays alive
 * until it returns.
 */
#include "combat/fps_fsm.h"

#include "combat/combat_host.h"

namespace Scripts {

using GameMain::ECS::SameCallback;

void FPSFsm::Update(engine::GameObject* go) {
    if (stateStack_.empty()) return;
    StateHandler top = stateStack_.back();  // the handler may pop itself
    if (top) (*top)(*this, go);
}

void FPSFsm::CheckStateRun(const StateHandler& state, engine::GameObject* go) {
    if (!state) return;
    // A state that was pushed twice still runs once. The return after the call matters too: the
    // handler may have changed the vector and made the loop's iterators invalid.
    for (const StateHandler& s : stateStack_)
        if (SameCallback(s, state)) {
            StateHandler keep = state;
            (*keep)(*this, go);
            return;
        }
}

bool FPSFsm::IsInState(const StateHandler& state) const {
    return !stateStack_.empty() && SameCallback(stateStack_.back(), state);
}

StateHandler FPSFsm::PeekState() const {
    return stateStack_.empty() ? nullptr : stateStack_.back();
}

void FPSFsm::PushState(const StateHandler& state) {
    // A null handler is stored like any other; while it is on top, Update runs nothing and
    // PeekState answers as on an empty stack.
    stateStack_.push_back(state);
}

StateHandler FPSFsm::PopState() {
    if (stateStack_.empty()) {
        combat::CombatLog().Error("FPSFsm.PopState: the state stack is empty");
        return nullptr;
    }
    StateHandler top = stateStack_.back();
    stateStack_.pop_back();
    return top;
}

}  // namespace Scripts
