// The component state machine for walking characters.
//
//   StateMachine   owns the IAiState components of its object, enables exactly the current one, and at
//                  every physics step asks the transitions whether to switch; a per-machine and a
//                  shared key-value store hold the states' data
//   AiState        base state component; AiStateIdle, AiStateGoto (walks to a position or transform,
//                  reports arrival or being stuck)
//   AiTransition   a check (state → state type or none) with a priority
//   AiSystem       groups for the scripts
//
// State types are the components' full type names. Popping the last state of a stacked machine is
// refused with an error line, and so is a switch to a type the machine has no state for.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"
#include "ecs/value.h"
#include "engine/math.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Scripts {

class IAiState;
using StateType = std::string;

class IAiTransitions {
public:
    virtual ~IAiTransitions() = default;
    virtual std::optional<StateType> CheckTransition(IAiState* state) = 0;
    virtual int32_t GetPriority() const = 0;
};
using AiTransitionPtr = std::shared_ptr<IAiTransitions>;

class IAiState {
public:
    virtual ~IAiState() = default;
    virtual std::vector<AiTransitionPtr>& ListTransition() = 0;
    virtual bool IsActive() = 0;
    virtual int32_t GetPriority() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

class AiTransition : public IAiTransitions {
public:
    using Check = std::function<std::optional<StateType>(IAiState*)>;
    AiTransition(int32_t priority, Check check) : priority_(priority), funcCheck_(std::move(check)) {}
    std::optional<StateType> CheckTransition(IAiState* state) override {
        return funcCheck_ ? funcCheck_(state) : std::nullopt;
    }
    int32_t GetPriority() const override { return priority_; }
    // Highest priority first.
    int CompareTo(const AiTransition& other) const { return other.priority_ - priority_; }
    int32_t priority_;
    Check funcCheck_;
};

class StateMachine;

class AiState : public GameMain::ECS::EntityComponent, public IAiState {
    ENGINE_COMPONENT("Scripts.AiState")
public:
    AiState() { SetCallbacks(engine::kCallUpdate | engine::kCallFixedUpdate); }
    bool IsEnabled() const { return enabled(); }
    void SetIsEnabled(bool e) { set_enabled(e); }
    StateMachine* sm_ = nullptr;
    int32_t priority_ = 0;

    std::vector<AiTransitionPtr>& ListTransition() override { return transitions_; }
    bool IsActive() override { return enabled(); }
    int32_t GetPriority() override { return priority_; }
    virtual void SetSM(StateMachine* sm) { sm_ = sm; }
    void OnEnter() override {}
    void OnExit() override {}
    void Awake() override;

private:
    std::vector<AiTransitionPtr> transitions_;
};

class AiStateIdle : public AiState {
    ENGINE_COMPONENT("Scripts.AiStateIdle")
public:
    engine::Ref<engine::Animator> Animator;
};

enum class EM_GOTO_STATE : int32_t { Disabled = 0, Pulsed = 1, Active = 2, Success = 3, Failure = 4 };

class AiStateGoto : public AiState {
    ENGINE_COMPONENT("Scripts.AiStateGoto")
public:
    using Report = std::function<void()>;

    EM_GOTO_STATE currentState_ = EM_GOTO_STATE::Disabled;
    std::optional<engine::Vector3> objectiveVec3_;
    engine::Ref<engine::Transform> objectiveTransform_;
    Report OnEvtDoneMovement, onEvtFailureMovment_;
    engine::Ref<engine::Rigidbody> rigidBody_;
    engine::Ref<engine::NavMeshAgent> navAgent_;
    bool IsWorkInPhysicsStep = false;
    bool IsUseRigidbody = false, IsUseRigidbodyVelocity = false;
    float Speed = 0;
    float MinPowDistanceToObjective = 0.5f;
    engine::Vector3 lastStuckCheckUpdatePosition_;
    float stuckCheckCoolDown_ = 0;
    bool IsCheckForStruct = false;
    float StructCheckDeley = 1;
    float MaxStuckDistance = 0.1f;

    void GoTo(std::optional<engine::Vector3> position, Report onMovement, Report onFailure);
    void GoTo(engine::Transform* transform, Report onDoneMovement, Report onFailure);
    void GoToStoredTarget(Report onDoneMovement, Report onFailure);
    float GetSpeed() const { return Speed; }
    void Tick();
    void MoveTo(engine::Vector3 position);
    bool CheckForStruct();
    std::optional<StateType> GetTransition(IAiState* state);
    std::optional<StateType> DoneTransition(IAiState* state);

    void SetSM(StateMachine* sm) override;
    void OnEnter() override;
    void OnExit() override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool stuckPositionKept_ = false;  // the first check after a request only notes where it stands
};

class StateMachine : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.StateMachine")
public:
    StateMachine() { SetCallbacks(engine::kCallFixedUpdate); }

    std::map<StateType, IAiState*> dictState_;
    std::map<std::string, GameMain::ECS::Value> dictValues_;
    static std::map<std::string, GameMain::ECS::Value> GlobalValues;
    std::vector<AiTransitionPtr> GenericTransitions;
    bool EnableStackedState = false;
    std::vector<IAiState*> CurrentStateStack;
    IAiState* currentState_ = nullptr;
    StateType InitialState = "Scripts.AiStateIdle";
    bool permitLoopTransition = true;
    bool IsOrderTransitions = false;

    IAiState* CurrentState() const;
    void AddState(IAiState* state);
    IAiState* GetState(const StateType& typ) const;
    void AddGenericTransition(AiTransition::Check func, int32_t priority = 0);
    void Switch(const StateType& typ);
    void Check();
    void PopState();
    bool IsHasValue(const std::string& key) const { return dictValues_.count(key) > 0; }
    GameMain::ECS::Value GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const GameMain::ECS::Value& value) { dictValues_[key] = value; }
    void RemoveValue(const std::string& key) { dictValues_.erase(key); }
    static GameMain::ECS::Value GetGlobalValue(const std::string& key);
    static bool IsHasGlobalValue(const std::string& key) { return GlobalValues.count(key) > 0; }
    static void SetGlobalValue(const std::string& key, const GameMain::ECS::Value& value) {
        GlobalValues[key] = value;
    }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { Check(); }
    void OnDisable() override;

private:
    static const char* TypeOf(IAiState* s);
    static void Enable(IAiState* s, bool on);
    void SortTransitions(IAiState* s);
};

class AiSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.AiSystem"; }
    GameMain::ECS::GroupPtr aiStateMachineGroup_, aiStateGotoGroup_, aiStateIdleGroup_;
    GameMain::ECS::Value I, C;
};

}  // namespace Scripts
