// The robots' body animation and the ragdoll switch.
//
//   RobotAnimatorComponent   plays the body's states on "OnCrossFade", owns the robot's guns, falls as a
//                            ragdoll on "OnNpcDie", hides 5 s later and raises "OnAfterDead" after
//                            RebornInterval more seconds; "OnReBorn" brings it back
//   FPSDeadBodyComponent     the same switch for a separate corpse object
#pragma once

#include <string>
#include <vector>

#include "combat/animator_interface.h"
#include "combat/equipment.h"
#include "combat/ragdoll.h"
#include "ecs/entity_component.h"
#include "engine/math.h"

namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine

namespace Scripts {

class FPSAgent;
class IFPSSensor;

// Awake has to run before Load, which passes the role object and animator found there on to the
// ragdoll.
class RobotAnimatorComponent : public GameMain::ECS::EntityComponent, public IAnimatorComponent {
    ENGINE_COMPONENT("Scripts.RobotAnimatorComponent")
public:
    RobotAnimatorComponent() { SetCallbacks(engine::kCallUpdate); }

    engine::GameObject* GunObject() const override;
    void SetGunObject(engine::GameObject* go) override { gunObject_ = go; }
    engine::Animator* CurAnimator() const;
    bool IsDead() const override { return isDead_; }
    void SetIsDead(bool dead) override;
    // Set this before SetIsDead(true), since the ragdoll receives the direction at the moment of
    // the switch.
    void SetForceDirection(engine::Vector3 d) override { ForceDirection = d; }
    engine::Vector3 GetForceDirection() const override { return ForceDirection; }

    engine::Ref<engine::Animator> roleAnimator_;
    // Set when a gun switch starts, and SwitchEquipment refuses while it is true. Whoever finishes
    // the switch has to clear it.
    bool isPlaying_ = false;
    engine::Ref<engine::CapsuleCollider> CapsuleCollider;
    engine::Ref<engine::NavMeshAgent> NavAgent;
    engine::Ref<engine::NavMeshObstacle> NavObstacle;
    // Held as plain components because the switch needs only set_enabled; each handle is tested
    // before use.
    std::vector<engine::Ref<engine::Component>> Sensors;
    engine::Ref<FPSAgent> AiAgent;
    engine::Ref<engine::GameObject> FulcrumObject;
    engine::Vector3 ForceDirection;
    // Time of the last SetIsDead call, whether for death or life; Update reads it only while
    // isDead_ is true.
    float dieTime_ = 0;
    bool isDead_ = false;
    engine::Ref<engine::GameObject> roleObject_;
    // Seconds between the hiding and OnAfterDead. Load replaces a negative or non-finite value,
    // but a later assignment is not checked.
    float RebornInterval = 3;
    // A list in order of adding, because the position is the gun's index; removing or reordering
    // entries would break the match with the indexes given to the guns.
    std::vector<std::pair<std::string, EquipmentPtr>> dictEquipment_;
    // lastEquipment_ stays null through the first successful switch, which is how that switch
    // knows to show its gun.
    EquipmentPtr lastEquipment_, currentEquipment_;
    GameMain::ECS::VariablePtr VarCurrentEquipment;

    void CrossFade(const std::string& name) override;
    void AddEquipment(const std::string& name, engine::GameObject* weaponObject,
                      engine::GameObject* muzzleObject, engine::GameObject* bulletObject,
                      engine::GameObject* shootingEffectObject);
    std::string GetAniNameByIndex(int32_t index) const;
    int32_t SwitchEquipment(int32_t index);

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void ReBorn();
    combat::Ragdoll ragdoll_;
    engine::Ref<engine::GameObject> gunObject_;
    // True from the hiding until the respawn, so that one death starts one wait.
    bool rebornPending_ = false;
};

// Attaches no event handlers of its own: the caller sets ForceDirection and then calls
// SetIsDead(true).
class FPSDeadBodyComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.FPSDeadBodyComponent")
public:
    FPSDeadBodyComponent() { SetCallbacks(engine::kCallUpdate); }

    engine::Ref<engine::Animator> roleAnimator_;
    engine::Ref<engine::CapsuleCollider> CapsuleCollider;
    engine::Ref<engine::GameObject> FulcrumObject;
    engine::Vector3 ForceDirection;
    float dieTime_ = 0;
    bool isDead_ = false;
    engine::Ref<engine::GameObject> roleObject_;

    bool IsDead() const { return isDead_; }
    void SetIsDead(bool dead);

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    combat::Ragdoll ragdoll_;
};

}  // namespace Scripts
