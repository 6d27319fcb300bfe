/*
 * Builds machines from state lists, keeps them in registration order and passes each update on to
 * them. The procedure part asks a manager for one machine, then starts and queries it directly
 * through its own shared pointer. Until that machine exists, its queries answer false, null or
 * zero.
 */
#include "ecs/fsm_manager.h"

namespace GameMain::ECS {

bool FSMManager::IsHasFSM(std::string_view _type) const {
    for (const auto& entry : machines_)
        if (entry.first.first == _type && entry.first.second.empty()) return true;
    return false;
}

std::shared_ptr<FSM> FSMManager::CreateFSM(const std::vector<FSMStatePtr>& states) {
    if (states.empty()) return nullptr;
    auto machine = std::make_shared<FSM>();
    FSMPtr asFsm = machine;
    for (const FSMStatePtr& state : states) {
        // Null entries are skipped, so a list of nothing but nulls still registers a machine, with
        // no states.
        if (!state) continue;
        if (!machine->AddState(state->StateType(), state)) {
            Printer::sException("FSM:{0} state:{1} is already exist.",
                                {machine->FSMType(), state->StateType()});
            // The machine is not in machines_ yet, so the manager stays unchanged, but states
            // earlier in the list have already had OnInit.
            return nullptr;
        }
        state->OnInit(asFsm);
    }
    TypeNamePair key(machine->FSMType());
    if (IsHasFSM(key.Type()))
        throw DuplicateKeyError("An item with the same key has already been added. Key: " + key.ToString());
    machines_.push_back({{key.Type(), key.GetName()}, machine});
    return machine;
}

// Over a copy: an update that makes or destroys machines leaves this pass alone.
void FSMManager::Update(float elapseDelta, float realElapseDelta) {
    std::vector<std::shared_ptr<FSM>> pass;
    pass.reserve(machines_.size());
    for (const auto& entry : machines_) pass.push_back(entry.second);
    // A machine destroyed earlier in this pass is still reached here, but Destroy cleared its
    // current state, so its Update returns at once.
    for (const auto& machine : pass) machine->Update(elapseDelta, realElapseDelta);
}

void FSMManager::DestoryFSM(std::string_view _type) {
    for (auto it = machines_.begin(); it != machines_.end(); ++it) {
        if (it->first.first != _type || !it->first.second.empty()) continue;
        // Holds the machine past the erase. Its hooks then run with it already unregistered, so
        // they may change machines_ freely; the iterator is not used again.
        std::shared_ptr<FSM> machine = it->second;
        machines_.erase(it);
        machine->Destroy();
        return;
    }
}

void ProcedureManager::Initialize(const std::shared_ptr<IFSMManager>& fsmMgr,
                                  const std::vector<FSMStatePtr>& procedures) {
    fsmManager_ = fsmMgr;
    procedureFsm_ = fsmMgr ? fsmMgr->CreateFSM(procedures) : nullptr;
}

void ProcedureManager::StartProcedure(std::string_view procedureType) {
    if (!procedureFsm_) {
        Error("Procedure FSM is invalid.");
        return;
    }
    procedureFsm_->Start(procedureType);
}

bool ProcedureManager::IsHasProcedure(std::string_view procedureType) const {
    return procedureFsm_ && procedureFsm_->IsHasState(procedureType);
}

// The cast gives null for a state that is not a Procedure, even where IsHasProcedure says true for
// its class.
std::shared_ptr<Procedure> ProcedureManager::GetProcedure(std::string_view procedureType) const {
    return procedureFsm_ ? std::dynamic_pointer_cast<Procedure>(procedureFsm_->GetState(procedureType))
                         : nullptr;
}

std::shared_ptr<Procedure> ProcedureManager::CurrentProcedure() const {
    return procedureFsm_ ? std::dynamic_pointer_cast<Procedure>(procedureFsm_->CurrentState()) : nullptr;
}

float ProcedureManager::CurrentProcedureTime() const {
    return procedureFsm_ ? procedureFsm_->CurrentStateTime() : 0.0f;
}

}  // namespace GameMain::ECS
