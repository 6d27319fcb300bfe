// FPSFsm: the stack state machine of the player and the bots. A state is a handler (machine, object);
// the top of the stack is the current state, and a state hands over by popping itself and pushing the
// next one inside its own handler, so the new state runs from the next Update on.
//
//   StateHandler   a shared callable; two handlers are the same state when they are one object or carry
//                  the same identity key (a script function's address)
//   FPSState       a holder of one handler (Execute)
//   FPSFsm         Update, CheckStateRun, IsInState, PeekState, PushState, PopState, ClearState
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ecs/callback.h"

namespace engine {
class GameObject;
}

namespace Scripts {

class FPSFsm;
using StateHandler = GameMain::ECS::CallbackPtr<void(FPSFsm& fsm, engine::GameObject* go)>;

template <class F>
StateHandler MakeState(F&& fn, uintptr_t identity = 0) {
    return GameMain::ECS::MakeCallback<void(FPSFsm&, engine::GameObject*)>(std::forward<F>(fn), identity);
}

struct FPSState {
    StateHandler Execute;
};

class FPSFsm {
public:
    void Update(engine::GameObject* go);
    // Runs state when it lies anywhere in the stack, under the top as well.
    void CheckStateRun(const StateHandler& state, engine::GameObject* go);
    bool IsInState(const StateHandler& state) const;
    StateHandler PeekState() const;
    void PushState(const StateHandler& state);
    // The popped top (a state hands over by popping itself, so the last state may go); none, with an
    // error line, on an empty stack.
    StateHandler PopState();
    void ClearState() { stateStack_.clear(); }
    int Count() const { return static_cast<int>(stateStack_.size()); }

    std::vector<StateHandler> stateStack_;
    std::map<std::string, bool> dictBool_;
};

}  // namespace Scripts
