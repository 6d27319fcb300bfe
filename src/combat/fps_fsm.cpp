#include "combat/fps_fsm.h"

#include "combat/combat_host.h"

namespace Scripts {

using GameMain::ECS::SameCallback;

void FPSFsm::Update(engine::GameObject* go) {
    if (_StateStack.empty()) return;
    StateHandler top = _StateStack.back();  // the handler may pop itself
    if (top) (*top)(*this, go);
}

void FPSFsm::CheckStateRun(const StateHandler& state, engine::GameObject* go) {
    if (!state) return;
    for (const StateHandler& s : _StateStack)
        if (SameCallback(s, state)) {
            StateHandler keep = state;
            (*keep)(*this, go);
            return;
        }
}

bool FPSFsm::IsInState(const StateHandler& state) const {
    return !_StateStack.empty() && SameCallback(_StateStack.back(), state);
}

StateHandler FPSFsm::PeekState() const {
    return _StateStack.empty() ? nullptr : _StateStack.back();
}

void FPSFsm::PushState(const StateHandler& state) {
    _StateStack.push_back(state);
}

StateHandler FPSFsm::PopState() {
    if (_StateStack.empty()) {
        combat::CombatLog().Error("FPSFsm.PopState: the state stack is empty");
        return nullptr;
    }
    StateHandler top = _StateStack.back();
    _StateStack.pop_back();
    return top;
}

}  // namespace Scripts
