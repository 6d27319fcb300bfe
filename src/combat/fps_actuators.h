// The pieces of the combat mode that sit on the goal planner's classes: four actuators, two names for
// the movement actuator, the bots' planner memory and goal, and the action marker components.
//
//   AttackActuator, GotoEnemyActuator, MovementActuator, ReloadActuator   ActuatorComponent kinds
//   AttackAction, ActionAttackComponent   movement actuators
//   FPSMemory            sets its facts when awake and updates its sensors every 0.3 s
//   CollectResourceGoal  "HurtEnemy" and "reconcilePosition", named after its type
#pragma once

#include <string>
#include <vector>

#include "ecs/entity_component.h"
#include "planner/actuator_component.h"
#include "planner/goal_behaviour.h"
#include "planner/memory_component.h"

namespace engine {
class Animator;
}

namespace Scripts {

class AiStateGoto;

// The settings-and-effects scheme the attack, go-to-enemy and movement actuators share.
class PositionActuator : public Oruvel::ActuatorComponent {
    ENGINE_COMPONENT("Scripts.PositionActuator")
public:
    engine::Ref<engine::Animator> Animator;
    void GetSettings(Oruvel::ActuatorStack& stackData, Oruvel::SettingsList& out) override;
    Oruvel::Precondition* GetEffects(Oruvel::ActuatorStack& stackData) override;

protected:
    void CrossFadeAnimator(const char* state);
    // The goal state's "Weapon" reloads: true; false with the error line.
    bool ReloadGoalWeapon(Oruvel::Precondition* goalState);
};

// Takes GetSettings and GetEffects from PositionActuator and adds its own condition, cost, entry
// and execution, so a change to the shared settings or effects reaches this type and
// GotoEnemyActuator too.
class AttackActuator : public PositionActuator {
    ENGINE_COMPONENT("Scripts.AttackActuator")
public:
    void Awake() override;
    bool CheckProceduralCondition(Oruvel::ActuatorStack& stackData) override;
    // Reports double the Cost, so a Cost of 3 is returned as 6; GotoEnemyActuator inherits the
    // doubling.
    float GetCost(Oruvel::ActuatorStack& stackData) override { return Cost * 2; }
    void OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                 Oruvel::Precondition* settings, Oruvel::Precondition* goalState) override;
    void OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Oruvel::Precondition* settings,
                   Oruvel::Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                   Oruvel::ActionCallback onEvtFail) override;
};

// Overrides Awake and OnEnter alone; the condition check, the doubled cost and OnExecute are
// AttackActuator's, so edits there change this actuator as well.
class GotoEnemyActuator : public AttackActuator {
    ENGINE_COMPONENT("Scripts.GotoEnemyActuator")
public:
    void Awake() override;
    void OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                 Oruvel::Precondition* settings, Oruvel::Precondition* goalState) override;
};

// Shares the PositionActuator scheme but not AttackActuator's doubled cost, since it declares its
// own GetCost. It declares no OnEnter, so entering it runs what the base classes provide.
class MovementActuator : public PositionActuator {
    ENGINE_COMPONENT("Scripts.MovementActuator")
public:
    // The trailing underscore is needed because goto is a C++ keyword. AiStateGoto is only forward
    // declared here, so code that uses its members must include its definition.
    engine::Ref<AiStateGoto> goto_;
    void Awake() override;
    bool CheckProceduralCondition(Oruvel::ActuatorStack& stackData) override;
    float GetCost(Oruvel::ActuatorStack& stackData) override;
    void OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Oruvel::Precondition* settings,
                   Oruvel::Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                   Oruvel::ActionCallback onEvtFail) override;
};

// Derives from MovementActuator, not AttackActuator, so it has the movement cost, condition and
// execution, and a cast to AttackActuator fails.
class AttackAction : public MovementActuator {
    ENGINE_COMPONENT("Scripts.AttackAction")
};

class ActionAttackComponent : public MovementActuator {
    ENGINE_COMPONENT("Scripts.ActionAttackComponent")
};

// Sits directly on ActuatorComponent, outside the PositionActuator scheme, so it declares its own
// Animator and GetEffects and cannot call ReloadGoalWeapon.
class ReloadActuator : public Oruvel::ActuatorComponent {
    ENGINE_COMPONENT("Scripts.ReloadActuator")
public:
    engine::Ref<engine::Animator> Animator;
    bool CheckProceduralCondition(Oruvel::ActuatorStack& stackData) override;
    float GetCost(Oruvel::ActuatorStack& stackData) override { return Cost * 2; }
    Oruvel::Precondition* GetEffects(Oruvel::ActuatorStack& stackData) override;
    void OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                 Oruvel::Precondition* settings, Oruvel::Precondition* goalState) override;
    void OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Oruvel::Precondition* settings,
                   Oruvel::Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                   Oruvel::ActionCallback onEvtFail) override;
};

class FPSMemory : public Oruvel::MemoryComponent {
    ENGINE_COMPONENT("Scripts.FPSMemory")
public:
    FPSMemory() { SetCallbacks(engine::kCallUpdate); }
    float SensorUpdateDelay = 0.3f;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Plain pointers: clearing or destroying this vector does not delete the sensors, and an entry
    // dangles once its sensor is destroyed.
    std::vector<Oruvel::ISensor*> sensors_;
    float coolDown_ = 0;
};

class CollectResourceGoal : public Oruvel::GoalBehaviour {
    ENGINE_COMPONENT("Scripts.CollectResourceGoal")
public:
    std::string ResourceName = "TestRes";
    // The warn delay has no storage of its own: both accessors work on the inherited ErrorDelay,
    // so SetWarnDelay(2) also changes what code reading ErrorDelay sees.
    float WarnDelay() const { return ErrorDelay; }
    void SetWarnDelay(float d) { ErrorDelay = d; }
    void Awake() override;
    std::string ToString() const override;
};

// Defines an empty component class per name. #Cls turns the argument into a string and the
// adjacent literals join, so ActionRunComponent gets the name Scripts.ActionRunComponent; renaming
// a class therefore changes that string. The macro body ends with its own semicolon, which is why
// the uses have none.
#define QB_MARKER(Cls)                                  \
    class Cls : public GameMain::ECS::EntityComponent { \
        ENGINE_COMPONENT("Scripts." #Cls)               \
    public:                                             \
        Cls() { SetCallbacks(0); }                      \
    };
QB_MARKER(ActionCrouchComponent)
QB_MARKER(ActionDamageComponent)
QB_MARKER(ActionDetectedTargetComponent)
QB_MARKER(ActionDieComponent)
QB_MARKER(ActionIdleComponent)
QB_MARKER(ActionLostTargetComponent)
QB_MARKER(ActionRunComponent)
QB_MARKER(ActionJumpComponent)
#undef QB_MARKER

}  // namespace Scripts
