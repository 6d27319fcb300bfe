/*
 * Runs a machine of shared state objects found by their class text. A state passes its switch
 * requests to the machine, which it holds weakly, and the machine calls the state's hooks. A state
 * must be added before it can be started or switched to, and updates do nothing until a start
 * succeeds.
 */
#include "ecs/fsm.h"

#include <functional>

namespace GameMain::ECS {

void FSMState::SwitchState(std::string_view _type) {
    FSMPtr fsm = fsm_.lock();
    if (!fsm) {
        Error("FSM is invalid.");
        return;
    }
    fsm->SwitchState(_type);
}

TypeNamePair::TypeNamePair(std::string type, std::string name)
    : type_(std::move(type)), name_(std::move(name)) {
    if (type_.empty()) Error("Type is invalid.");
}

size_t TypeNamePair::Hash() const {
    size_t h = std::hash<std::string>{}(type_);
    return h ^ (std::hash<std::string>{}(name_) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::string TypeNamePair::ToString() const {
    if (type_.empty()) {
        const_cast<TypeNamePair*>(this)->Error("Type is invalid.");  // logging changes nothing
        return {};
    }
    return name_.empty() ? type_ : type_ + "." + name_;
}

FSMStatePtr FSM::GetState(std::string_view _type) const {
    for (const auto& [type, state] : states_)
        if (type == _type) return state;
    return nullptr;
}

bool FSM::AddState(std::string_view _type, const FSMStatePtr& state) {
    if (!state || IsHasState(_type)) return false;
    states_.emplace_back(std::string(_type), state);
    return true;
}

void FSM::Start(std::string_view _type) {
    FSMStatePtr state = GetState(_type);
    if (!state) {
        Error("FSM:{0} cann not start state:{1} which is not exist", {FSMName(), _type});
        return;
    }
    current_ = std::move(state);
    last_.reset();
    currentStateTime_ = 0;
}

void FSM::SwitchState(std::string_view _type) {
    if (!current_) {
        Error("Current State is null");
        return;
    }
    FSMStatePtr next = GetState(_type);
    if (!next) {
        Error("FSM can not switch state which is not exist, stateType=", {_type});
        return;
    }
    // During OnExit, current_ and last_ both point to the state being left. Switching to the class
    // already current runs its OnExit and leaves it as both.
    last_ = current_;
    last_->OnExit();
    current_ = std::move(next);
}

void FSM::Update(float elapseDelta, float realElapseDelta) {
    if (!current_) return;
    // The clock moves before the hook: after Start, updates of 0.5 and 0.25 let the second
    // OnUpdate read 0.75.
    currentStateTime_ += elapseDelta;
    FSMStatePtr state = current_;  // the update may switch away from it
    state->OnUpdate(elapseDelta, realElapseDelta);
}

void FSM::Destroy() {
    if (current_) current_->OnExit();
    // Moved out first, so an OnDestroy hook finds no registered states and cannot disturb this
    // loop by adding one.
    auto states = std::move(states_);
    states_.clear();
    for (const auto& entry : states) entry.second->OnDestroy();
    current_.reset();
    currentStateTime_ = 0;
}

}  // namespace GameMain::ECS
