/*
 * Registers the combat component types with the engine, together with the members that can be set
 * by name. Everything goes through RegisterCombatTypes, which first names the humans layer and
 * then lists the types one after another. The small templates above it cover the repeated cases:
 * actions that share one set of base fields, types with no fields, and the goto state. A
 * registered name is separate from the C++ member behind it, so a member can be renamed freely,
 * but changing the string breaks data that uses it.
 */
#include "combat/combat_types.h"

#include "combat/ai_state_machine.h"
#include "combat/blackboard.h"
#include "combat/body_components.h"
#include "combat/camp.h"
#include "combat/clip_event_relay.h"
#include "combat/fighting_panel.h"
#include "combat/fire_components.h"
#include "combat/fps_actions.h"
#include "combat/fps_actuators.h"
#include "combat/fps_agent.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/gun_groups.h"
#include "combat/health_component.h"
#include "combat/player_component.h"
#include "combat/robot.h"
#include "combat/robot_animator.h"
#include "combat/weapon_component.h"
#include "combat/weapon_visuals.h"
#include "engine/physics.h"
#include "engine/type_registry.h"

namespace Scripts {
namespace {

// Gives every action type the same seven fields, all members of the FPSAction base, so a new field
// added here reaches all the actions at once. The builder's type depends on A, which is why each
// call needs the template keyword.
template <class A>
void RegisterAction() {
    // Preconditions and Effects are registered as raw JSON and stored in PreconditionData and
    // EffectData; no check of their shape happens at this point.
    engine::RegisterComponent<A>()
        .template Field<nlohmann::json>("Preconditions", &FPSAction::PreconditionData)
        .template Field<nlohmann::json>("Effects", &FPSAction::EffectData)
        .template Field<float>("Cost", &FPSAction::Cost)
        .template Field<float>("Risk", &FPSAction::Risk)
        .template Field<float>("Return", &FPSAction::Return)
        .template Field<float>("ViewRadius", &FPSAction::ViewRadius)
        .template Field<bool>("AllowForceInterrupting", &FPSAction::AllowForceInterrupting);
}

// For types with nothing to set by name. A type that gains a settable member needs a direct
// RegisterComponent call with its Field instead.
template <class T>
void RegisterPlain() {
    engine::RegisterComponent<T>();
}

// Takes a builder that the caller has already started, so this adds fields to a registration and
// does not begin one. S has to derive from AiStateGoto, since the member pointers belong to it and
// to its base AiState.
template <class S>
void RegisterGotoFields(engine::TypeBuilder<S> b) {
    b.template Field<bool>("IsWorkInPhysicsStep", &AiStateGoto::IsWorkInPhysicsStep)
        .template Field<bool>("IsUseRigidbody", &AiStateGoto::IsUseRigidbody)
        .template Field<bool>("IsUseRigidbodyVelocity", &AiStateGoto::IsUseRigidbodyVelocity)
        .template Field<float>("Speed", &AiStateGoto::Speed)
        .template Field<float>("MinPowDistanceToObjective", &AiStateGoto::MinPowDistanceToObjective)
        .template Field<bool>("IsCheckForStruct", &AiStateGoto::IsCheckForStruct)
        .template Field<float>("StructCheckDeley", &AiStateGoto::StructCheckDeley)
        .template Field<float>("MaxStuckDistance", &AiStateGoto::MaxStuckDistance)
        .template Field<int32_t>("_Priority", &AiState::priority_);
}

}  // namespace

}  // namespace Scripts

namespace combat {

void RegisterCombatTypes() {
    using namespace Scripts;
    // The actors' capsules are on this layer; the enemy sensor looks for them there.
    engine::LayerMask::SetLayerName(kHumansLayer, "Humans");
    // Data that leaves CampType out keeps the member's default of 1, the blue camp.
    engine::RegisterComponent<CampComponent>().Field("CampType", &CampComponent::CampType);
    RegisterPlain<HumanComponent>();
    engine::RegisterComponent<HealthComponent>()
        .Field("CurrentHP", &HealthComponent::CurrentHP)
        .Field("MaxHP", &HealthComponent::MaxHP)
        .Field("BornPos", &HealthComponent::BornPos)
        .Field("IsPlayer", &HealthComponent::IsPlayer)
        .Field("shouji_hong_ef", &HealthComponent::shouji_hong_ef)
        .Field("shouji_lan_ef", &HealthComponent::shouji_lan_ef);
    // Only the speed limit can be set. The transform and the navigation agent are found by
    // Initialize at run time, so they are not registered.
    engine::RegisterComponent<TransformComponent>().Field("MaxSpeed", &TransformComponent::MaxSpeed);
    RegisterPlain<BodyComponent>();
    RegisterPlain<ColliderCapsuleComponent>();
    RegisterPlain<CameraComponent>();
    RegisterPlain<CollisionComponent>();
    RegisterPlain<TriggerComponent>();
    // These four come from the marker macro in body_components.h. ColliderHeadComponent beside
    // them is an empty class, not an EntityComponent, and has no entry here.
    RegisterPlain<ColliderBodyComponent>();
    RegisterPlain<DestroyComponent>();
    RegisterPlain<TerrainComponent>();
    RegisterPlain<HudComponent>();

    // GunType goes through a getter and setter as an int32_t, while the other members are bound
    // directly. Code that has to react to a changed gun type belongs in the setter.
    engine::RegisterComponent<WeaponComponent>()
        .Property<int32_t>("GunType", &WeaponComponent::GunTypeValue, &WeaponComponent::SetGunTypeValue)
        .Field("ShootingAudio", &WeaponComponent::ShootingAudio)
        .Field("ReloadAudio", &WeaponComponent::ReloadAudio)
        .Field("DEFAULT_MAX_BULLET", &WeaponComponent::DEFAULT_MAX_BULLET)
        .Field("BULLET_SIZE", &WeaponComponent::BULLET_SIZE)
        .Field("MaxBullets", &WeaponComponent::MaxBullets)
        .Field("CurrentBullets", &WeaponComponent::CurrentBullets)
        .Field("Grade", &WeaponComponent::Grade)
        .Field("FireDamage", &WeaponComponent::FireDamage)
        .Field("FireInterval", &WeaponComponent::FireInterval)
        .Field("IsOnlyOneEachTime", &WeaponComponent::IsOnlyOneEachTime)
        .Field("FireRange", &WeaponComponent::FireRange)
        .Field("AmmoSpeed", &WeaponComponent::AmmoSpeed)
        .Field("BullseyeRadius", &WeaponComponent::BullseyeRadius)
        .Field("FieldOfView", &WeaponComponent::FieldOfView);
    // Groups holds a gun's named clip groups; ReadGunGroups describes the accepted layout.
    engine::RegisterComponent<combat::GunGroups>().Field("Groups", &combat::GunGroups::Groups);
    RegisterPlain<combat::ClipEventRelay>();
    engine::RegisterComponent<FPSFireComponent>()
        .Field("ViewCameraDefaultPos", &FPSFireComponent::ViewCameraDefaultPos)
        .Field("ViewCameraDefaultRotation", &FPSFireComponent::ViewCameraDefaultRotation)
        .Field("DefaultFieldOfView", &FPSFireComponent::DefaultFieldOfView)
        .Field("GunForce", &FPSFireComponent::GunForce);
    engine::RegisterComponent<RobotFireComponent>().Field("AimSpread", &RobotFireComponent::AimSpread);
    engine::RegisterComponent<AmmoBehaviour>()
        .Field("Speed", &AmmoBehaviour::Speed)
        .Field("LifeTime", &AmmoBehaviour::LifeTime)
        .Field("EndPos", &AmmoBehaviour::EndPos)
        .Field("FireRange", &AmmoBehaviour::FireRange);
    engine::RegisterComponent<CrossHairBehaviour>()
        .Field("MaxScale", &CrossHairBehaviour::MaxScale)
        .Field("ToMinimumSpeed", &CrossHairBehaviour::ToMinimumSpeed)
        .Field("ToMaximumSpeed", &CrossHairBehaviour::ToMaximumSpeed);
    RegisterPlain<HitTargetBehaviour>();

    RegisterPlain<FPSAnimatorComponent>();
    engine::RegisterComponent<RobotAnimatorComponent>().Field("RebornInterval",
                                                              &RobotAnimatorComponent::RebornInterval);
    RegisterPlain<FPSDeadBodyComponent>();

    engine::RegisterComponent<FPSInputComponent>()
        .Field("moveSpeed", &FPSInputComponent::moveSpeed)
        .Field("rotSpeed", &FPSInputComponent::rotSpeed)
        .Field("jumpSpeed", &FPSInputComponent::jumpSpeed)
        .Field("gravity", &FPSInputComponent::gravity)
        .Field("terminalVelocity", &FPSInputComponent::terminalVelocity)
        .Field("pushForce", &FPSInputComponent::pushForce);
    // As with GunType above, axes is exposed as an integer through an accessor pair instead of a
    // direct member.
    engine::RegisterComponent<MouseLookComponent>()
        .Property<int32_t>("axes", &MouseLookComponent::AxesValue, &MouseLookComponent::SetAxesValue)
        .Field("sensitivityHor", &MouseLookComponent::sensitivityHor)
        .Field("sensitivityVert", &MouseLookComponent::sensitivityVert)
        .Field("minimumVert", &MouseLookComponent::minimumVert)
        .Field("maximumVert", &MouseLookComponent::maximumVert);
    engine::RegisterComponent<PlayerComponent>().Field("RebornInterval", &PlayerComponent::RebornInterval);
    RegisterPlain<CSFightingPanel>();

    // Both members are declared in Robot but registered on Soldier, so the value type is spelled
    // out, as for the other inherited fields in this function.
    engine::RegisterComponent<Soldier>()
        .Field<float>("moveSpeed", &Robot::moveSpeed)
        .Field<bool>("EnableLog", &Robot::EnableLog);
    engine::RegisterComponent<FPSBrain>()
        .Field("Kills", &FPSBrain::Kills)
        .Field("Occupied", &FPSBrain::Occupied);
    engine::RegisterComponent<FPSAgent>();
    // Sets the time between sensor refreshes, 0.1 by default. The running clock
    // curTimeSensorUpdate_ is internal state and stays unregistered.
    engine::RegisterComponent<BlackBoard>().Field("IntervalSensorUpdate", &BlackBoard::IntervalSensorUpdate);
    // The base sensor is registered as a type of its own too; its UpdateSensor does nothing.
    RegisterPlain<FPSSensor>();
    // The search distance for enemies, 18 unless data sets another. TargetObject is left out
    // because it is a run-time reference.
    engine::RegisterComponent<EnemySensor>().Field("AlertRadius", &EnemySensor::AlertRadius);
    RegisterPlain<AmmoSensor>();
    RegisterPlain<PositionSensor>();

    // The FPSAction types. AttackAction further down is not one of this group despite its name: it
    // takes its Cost from Oruvel::ActuatorComponent and has none of the other action fields.
    RegisterAction<CeaseAction>();
    RegisterAction<CruiseAction>();
    RegisterAction<DieAction>();
    RegisterAction<FireAction>();
    RegisterAction<IdleAction>();
    RegisterAction<MoveAction>();
    RegisterAction<PursuitAction>();
    RegisterAction<ReliveAction>();
    RegisterAction<ReloadAction>();
    RegisterAction<WanderAction>();

    engine::RegisterComponent<StateMachine>()
        .Field("EnableStackedState", &StateMachine::EnableStackedState)
        .Field("InitialState", &StateMachine::InitialState)
        .Field("permitLoopTransition", &StateMachine::permitLoopTransition)
        .Field("IsOrderTransitions", &StateMachine::IsOrderTransitions);
    // The idle state exposes only the priority it inherits from AiState, under the same name
    // "_Priority" that the goto state uses.
    engine::RegisterComponent<AiStateIdle>().Field<int32_t>("_Priority", &AiState::priority_);
    // RegisterComponent starts the entry and the helper adds the fields to the builder it returns.
    RegisterGotoFields(engine::RegisterComponent<AiStateGoto>());

    // The actuators share one settable member, Cost, inherited from Oruvel::ActuatorComponent.
    // Each line names the base member, so a new actuator needs its own line here to have its cost
    // set by name.
    engine::RegisterComponent<AttackActuator>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<GotoEnemyActuator>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<MovementActuator>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<AttackAction>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<ActionAttackComponent>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<ReloadActuator>().Field<float>("Cost", &Oruvel::ActuatorComponent::Cost);
    engine::RegisterComponent<FPSMemory>().Field("SensorUpdateDelay", &FPSMemory::SensorUpdateDelay);
    engine::RegisterComponent<CollectResourceGoal>().Field("ResourceName",
                                                           &CollectResourceGoal::ResourceName);
    // The remaining action components have no fields to set; ActionAttackComponent is listed above
    // instead because it has a Cost.
    RegisterPlain<ActionCrouchComponent>();
    RegisterPlain<ActionDamageComponent>();
    RegisterPlain<ActionDetectedTargetComponent>();
    RegisterPlain<ActionDieComponent>();
    RegisterPlain<ActionIdleComponent>();
    RegisterPlain<ActionLostTargetComponent>();
    RegisterPlain<ActionRunComponent>();
    RegisterPlain<ActionJumpComponent>();
}

}  // namespace combat
