// The managers of the state-machine kit.
//
//   IFSMManager / FSMManager              make machines from lists of states, update them all, destroy one
//   IProcedureManager / ProcedureManager  the game's procedures: the states of one machine
//
// The manager keeps one machine per machine class (TypeNamePair of the class, no name): creating a
// second machine of a class while the first is registered throws DuplicateKeyError to the caller.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/fsm.h"
#include "ecs/node.h"

namespace GameMain::ECS {

class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class IFSMManager {
public:
    virtual ~IFSMManager() = default;
    virtual int32_t FSMCount() const = 0;
    virtual bool IsHasFSM(std::string_view _type) const = 0;
    // Nothing for no states; nothing, with an exception line, when two states share a class.
    virtual std::shared_ptr<FSM> CreateFSM(const std::vector<FSMStatePtr>& states) = 0;
};

class FSMManager : public Node, public IFSMManager {
public:
    int32_t FSMCount() const override { return static_cast<int32_t>(machines_.size()); }
    bool IsHasFSM(std::string_view _type) const override;
    std::shared_ptr<FSM> CreateFSM(const std::vector<FSMStatePtr>& states) override;
    // Updates the machines registered when the pass begins, in registration order.
    void Update(float elapseDelta, float realElapseDelta);
    void DestoryFSM(std::string_view _type);

private:
    using Key = std::pair<std::string, std::string>;  // a TypeNamePair's class and name
    std::vector<std::pair<Key, std::shared_ptr<FSM>>> machines_;
};

class IProcedureManager {
public:
    virtual ~IProcedureManager() = default;
    virtual std::shared_ptr<Procedure> CurrentProcedure() const = 0;
    virtual float CurrentProcedureTime() const = 0;
    virtual void Initialize(const std::shared_ptr<IFSMManager>& fsmMgr,
                            const std::vector<FSMStatePtr>& procedures) = 0;
    virtual void StartProcedure(std::string_view procedureType) = 0;
    virtual bool IsHasProcedure(std::string_view procedureType) const = 0;
    virtual std::shared_ptr<Procedure> GetProcedure(std::string_view procedureType) const = 0;
};

class ProcedureManager : public Node, public IProcedureManager {
public:
    std::shared_ptr<Procedure> CurrentProcedure() const override;
    float CurrentProcedureTime() const override;
    void Initialize(const std::shared_ptr<IFSMManager>& fsmMgr,
                    const std::vector<FSMStatePtr>& procedures) override;
    // Without a procedure machine (Initialize not called, or its creation failed): an error line.
    void StartProcedure(std::string_view procedureType) override;
    bool IsHasProcedure(std::string_view procedureType) const override;
    std::shared_ptr<Procedure> GetProcedure(std::string_view procedureType) const override;

    const std::shared_ptr<FSM>& ProcedureFSM() const { return procedureFsm_; }

private:
    std::shared_ptr<IFSMManager> fsmManager_;
    std::shared_ptr<FSM> procedureFsm_;
};

}  // namespace GameMain::ECS
