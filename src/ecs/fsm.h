// State machines for the scripts: one state object per state class, a current and a last state, and the
// time spent since the start.
//
//   IFSMState / FSMState   a state; its hooks do nothing until overridden
//   IProcedure / Procedure a state of the procedure machine
//   IFSM / FSMBase / FSM   the machine: AddState, Start, SwitchState, Update, Destroy
//   TypeNamePair           a class and a name, equal when both are; "Class" or "Class.name" as text
//
// A class is named by its full type name ("GameMain.ECS.FSMState"); a state tells its class at
// construction, so script-defined states name their own. Start makes a state current with no last state
// and restarts the clock, calling no hook; SwitchState calls the old state's OnExit only and keeps the
// clock running. Misuse is an error line through the node's output and changes nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/node.h"

namespace GameMain::ECS {

class IFSM;
class IFSMState;
using FSMPtr = std::shared_ptr<IFSM>;
using FSMStatePtr = std::shared_ptr<IFSMState>;

class IFSMState {
public:
    virtual ~IFSMState() = default;
    virtual void SetFSM(const FSMPtr& fsm) = 0;
    virtual FSMPtr GetFSM() const = 0;
    virtual const std::string& StateType() const = 0;
    virtual void OnInit(const FSMPtr& fsm) = 0;
    virtual void OnPrepare() = 0;
    virtual void OnActive() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void OnUpdate(float elapseDelta, float realElapseDelta) = 0;
    virtual void OnDestroy() = 0;
    virtual void SwitchState(std::string_view _type) = 0;
};

class FSMState : public Node, public IFSMState {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.FSMState";
    explicit FSMState(std::string stateType = kTypeName) : stateType_(std::move(stateType)) {}

    void SetFSM(const FSMPtr& fsm) override { fsm_ = fsm; }
    FSMPtr GetFSM() const override { return fsm_.lock(); }
    const std::string& StateType() const override { return stateType_; }
    // Stores the machine.
    void OnInit(const FSMPtr& fsm) override { fsm_ = fsm; }
    void OnPrepare() override {}
    void OnActive() override {}
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate(float elapseDelta, float realElapseDelta) override {}
    void OnDestroy() override {}
    // Asks the machine to switch; "FSM is invalid." without one.
    void SwitchState(std::string_view _type) override;

private:
    std::string stateType_;
    std::weak_ptr<IFSM> fsm_;
};

class IProcedure {
public:
    virtual ~IProcedure() = default;
};

class Procedure : public FSMState, public IProcedure {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.Procedure";
    explicit Procedure(std::string stateType = kTypeName) : FSMState(std::move(stateType)) {}
};

class TypeNamePair : public Node {
public:
    // An empty type is "Type is invalid." (an error line).
    explicit TypeNamePair(std::string type, std::string name = {});

    const std::string& Type() const { return type_; }
    const std::string& GetName() const { return name_; }
    bool operator==(const TypeNamePair& o) const { return type_ == o.type_ && name_ == o.name_; }
    size_t Hash() const;
    // "" (with the error line) without a type, the type alone without a name, else "type.name".
    std::string ToString() const;

private:
    std::string type_;
    std::string name_;
};

class IFSM {
public:
    virtual ~IFSM() = default;
    virtual const std::string& FSMType() const = 0;
    virtual float CurrentStateTime() const = 0;
    virtual int32_t FSMStateCount() const = 0;
    virtual FSMStatePtr CurrentState() const = 0;
    virtual FSMStatePtr LastState() const = 0;
    virtual void Start(std::string_view _type) = 0;
    virtual bool IsHasState(std::string_view _type) const = 0;
    // False when a state is already registered under that class.
    virtual bool AddState(std::string_view _type, const FSMStatePtr& state) = 0;
    virtual FSMStatePtr GetState(std::string_view _type) const = 0;
    virtual void SwitchState(std::string_view _type) = 0;
    virtual void Update(float elapseDelta, float realElapseDelta) = 0;
    // Exits the current state, destroys every state and empties the machine.
    virtual void Destroy() = 0;
};

class FSMBase : public Node {
public:
    const std::string& FSMName() const { return fsmName_; }
    void SetFSMName(std::string name) { fsmName_ = std::move(name); }
    virtual const std::string& OwnerType() const = 0;
    virtual int32_t FSMStateCount() const = 0;
    // The text of TypeNamePair(OwnerType, FSMName).
    std::string FullName() const { return TypeNamePair(OwnerType(), fsmName_).ToString(); }

private:
    std::string fsmName_;
};

class FSM : public FSMBase, public IFSM {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.FSM";
    explicit FSM(std::string fsmType = kTypeName) : fsmType_(std::move(fsmType)) {}

    const std::string& FSMType() const override { return fsmType_; }
    const std::string& OwnerType() const override { return ownerType_; }
    float CurrentStateTime() const override { return currentStateTime_; }
    int32_t FSMStateCount() const override { return static_cast<int32_t>(states_.size()); }
    FSMStatePtr CurrentState() const override { return current_; }
    FSMStatePtr LastState() const override { return last_; }
    void Start(std::string_view _type) override;
    bool IsHasState(std::string_view _type) const override { return GetState(_type) != nullptr; }
    bool AddState(std::string_view _type, const FSMStatePtr& state) override;
    FSMStatePtr GetState(std::string_view _type) const override;
    void SwitchState(std::string_view _type) override;
    void Update(float elapseDelta, float realElapseDelta) override;
    void Destroy() override;

private:
    std::string fsmType_;
    std::string ownerType_;                                    // nothing sets it
    std::vector<std::pair<std::string, FSMStatePtr>> states_;  // in the order they were added
    float currentStateTime_ = 0;
    FSMStatePtr current_;
    FSMStatePtr last_;
};

}  // namespace GameMain::ECS
