/*
 * Switches robot bodies and corpses between their living and ragdoll states, and manages a robot's
 * guns. Awake finds the body by name, Load gathers the parts, and SetIsDead flips them together.
 * For a robot, Update then times the hiding and starts a tween whose end raises the event that
 * follows a death, and the respawn event leads back through ReBorn. The corpse component takes a
 * shorter path that ends with the hiding.
 */
#include "combat/robot_animator.h"

#include <cmath>

#include "combat/bot_interfaces.h"
#include "combat/clip_event_relay.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/fps_agent.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "ecs/assist/assist.h"
#include "ecs/method.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/navigation.h"
#include "engine/transform.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

// The body is matched by name: a robot named Bot1 needs an object HL_Bot1 below it, so renaming
// either one before Awake loses the body.
engine::GameObject* RoleObjectOf(engine::GameObject* go) {
    return Assist::FindSceneObject(go, "HL_" + go->name());
}

}  // namespace

engine::GameObject* RobotAnimatorComponent::GunObject() const {
    return gunObject_.get();
}

engine::Animator* RobotAnimatorComponent::CurAnimator() const {
    return roleAnimator_.get();
}

void RobotAnimatorComponent::Awake() {
    EntityComponent::Awake();
    roleObject_ = RoleObjectOf(gameObject());
    if (roleObject_) {
        roleAnimator_ = roleObject_->GetComponent<engine::Animator>();
        combat::EnsureRelay(roleObject_.get())->FindBaseComponent(gameObject());
    }
    gunObject_ = Assist::FindSceneObject(gameObject(), "Weapon_1");
    VarCurrentEquipment = AttatchP(EP::CurrentEquipment, Value());
    DeclareMethod(EEVT::OnCrossFade, MakeHandler([this](const ValueList& a) {
                      if (!a.empty() && a[0].kind() == ValueKind::String) CrossFade(a[0].AsString());
                      return Value();
                  }));
    AttachMethod(EEVT::OnNpcDie, MakeHandler([this](const ValueList& a) {
                     // The direction is stored before the flag is applied, because SetIsDead hands
                     // it to the ragdoll. With only one argument the previous direction is used
                     // again.
                     if (a.size() >= 2) combat::VectorOf(a[1], ForceDirection);
                     bool dead = false;
                     if (!a.empty() && combat::BoolOf(a[0], dead)) SetIsDead(dead);
                     return Value();
                 }));
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ReBorn();
                     return Value();
                 }));
}

// The object is activated first because Update turned it off, and clearing rebornPending_ lets the
// next death be timed. Both SetIsDead calls run in full, and the pair ends in the living state.
void RobotAnimatorComponent::ReBorn() {
    rebornPending_ = false;
    gameObject()->SetActive(true);
    SetIsDead(true);
    SetIsDead(false);
    CrossFade("Idle");
}

void RobotAnimatorComponent::Load() {
    engine::GameObject* go = gameObject();
    NavObstacle = go->GetComponent<engine::NavMeshObstacle>();
    NavAgent = go->GetComponent<engine::NavMeshAgent>();
    // Cleared so that a second Load does not list a sensor twice. The loop keeps every component
    // that implements the sensor interface, however many there are.
    Sensors.clear();
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (dynamic_cast<IFPSSensor*>(go->componentAt(i))) Sensors.emplace_back(go->componentAt(i));
    AiAgent = go->GetComponent<FPSAgent>();
    CapsuleCollider = go->GetComponent<engine::CapsuleCollider>();
    ragdoll_.Collect(roleObject_.get());
    ragdoll_.capsule = CapsuleCollider;
    ragdoll_.animator = roleAnimator_;
    FulcrumObject = Assist::FindSceneObject(go, "Bip001 Pelvis");
    ragdoll_.fulcrum = FulcrumObject;
    // The isfinite test is needed for NaN, which would pass the comparison with 0; the value later
    // becomes a tween's length.
    if (!std::isfinite(RebornInterval) || RebornInterval < 0) {
        combat::CombatLog().Error(
            "RobotAnimatorComponent on '{0}': field RebornInterval must be a number of "
            "seconds not below 0; 3 is used",
            {Value(name())});
        RebornInterval = 3;
    }
    // Comes last because it acts on the references and the ragdoll filled above.
    SetIsDead(false);
}

void RobotAnimatorComponent::CrossFade(const std::string& name) {
    if (roleAnimator_) roleAnimator_->CrossFade(name, 0, 0);
}

// There is no early exit for an unchanged state, so a repeated death restarts the timer: dead at
// 10 s and again at 12 s means hidden after 17 s. The obstacle is turned off on death but not
// turned on for the living.
void RobotAnimatorComponent::SetIsDead(bool d) {
    const bool a = !d;
    if (NavAgent) NavAgent->set_enabled(a);
    if (NavObstacle && d) NavObstacle->set_enabled(false);
    ragdoll_.SetDead(d, ForceDirection, transform()->forward(), 10.0f);
    for (auto& s : Sensors)
        if (s) s->set_enabled(a);
    if (AiAgent) AiAgent->set_enabled(a);
    dieTime_ = engine::Time::time();
    isDead_ = d;
}

void RobotAnimatorComponent::Update() {
    if (!Property().IsRunning || !isDead_ || rebornPending_) return;
    if (engine::Time::time() <= dieTime_ + 5.0f) return;
    rebornPending_ = true;
    gameObject()->SetActive(false);
    // The object is inactive now, so the wait runs on a tween, which keeps going.
    auto counter = std::make_shared<float>(0.0f);
    // The callback tests this handle because the component may be destroyed during the wait.
    engine::Ref<RobotAnimatorComponent> self(this);
    // The tween serves purely as a timer; the two lambdas share the counter and keep it alive.
    // With the default interval of 3 s, OnAfterDead comes about 8 s after the death.
    tween::ToFloat([counter] { return *counter; }, [counter](float v) { *counter = v; }, 1.0f, RebornInterval)
        ->OnComplete([self] {
            if (!self) return;
            combat::CombatLog().Log("RebornInterval={0}", {Value(self->RebornInterval)});
            self->Call(EEVT::OnAfterDead, {});
        });
}

// Names are unique and the first holder wins. A gun's index is the list size before it is added,
// so the second gun gets 1, its position in dictEquipment_.
void RobotAnimatorComponent::AddEquipment(const std::string& name, engine::GameObject* weaponObject,
                                          engine::GameObject* muzzleObject, engine::GameObject* bulletObject,
                                          engine::GameObject* shootingEffectObject) {
    for (const auto& [n, e] : dictEquipment_)
        if (n == name) {
            combat::CombatLog().Warn("AddEquipment Failed: Equipment={0} is already exist", {Value(name)});
            return;
        }
    if (!weaponObject) {
        combat::CombatLog().Error("AddEquipment name={0}: there is no gun object", {Value(name)});
        return;
    }
    auto e = Equipment::Make(gameObject(), name, static_cast<int32_t>(dictEquipment_.size()), weaponObject,
                             muzzleObject, bulletObject, shootingEffectObject);
    dictEquipment_.emplace_back(name, e);
    weaponObject->transform()->set_position({});
    weaponObject->transform()->SetParent(gunObject_ ? gunObject_->transform() : transform(), false);
    e->SetActive(false);
    // The first gun added becomes current and active through this call. For later guns the call
    // returns at once while isPlaying_ is set, and they stay inactive.
    SwitchEquipment(0);
}

std::string RobotAnimatorComponent::GetAniNameByIndex(int32_t index) const {
    if (dictEquipment_.empty()) {
        combat::CombatLog().Warn("SwitchEquipment Error: There are not any Weapon exist");
        return {};
    }
    if (index < 0 || index >= static_cast<int32_t>(dictEquipment_.size())) {
        combat::CombatLog().Warn("SwitchEquipment Error: index={0} is not correct", {Value(index)});
        return {};
    }
    return dictEquipment_[static_cast<size_t>(index)].first;
}

// Returns 0 for a refused switch as well as for a switch to gun 0, so currentEquipment_ is what
// shows the outcome.
int32_t RobotAnimatorComponent::SwitchEquipment(int32_t index) {
    if (isPlaying_) return 0;
    std::string name = GetAniNameByIndex(index);
    EquipmentPtr next;
    for (const auto& [n, e] : dictEquipment_)
        if (n == name) next = e;
    if (!next) return 0;
    lastEquipment_ = currentEquipment_;
    currentEquipment_ = next;
    currentEquipment_->SetParent(gunObject_ ? gunObject_->transform() : transform());
    // Only the first gun is shown right away; when another was held, this method leaves the active
    // state of both as it is.
    if (!lastEquipment_) currentEquipment_->SetActive(true);
    isPlaying_ = true;
    if (VarCurrentEquipment)
        VarCurrentEquipment->SetValue(Value(std::static_pointer_cast<ValueObject>(next)));
    return index;
}

// ---- the corpse -------------------------------------------------------------------------------------

void FPSDeadBodyComponent::Awake() {
    EntityComponent::Awake();
    roleObject_ = RoleObjectOf(gameObject());
    if (roleObject_) {
        roleAnimator_ = roleObject_->GetComponent<engine::Animator>();
        combat::EnsureRelay(roleObject_.get())->FindBaseComponent(gameObject());
    }
}

void FPSDeadBodyComponent::Load() {
    CapsuleCollider = gameObject()->GetComponent<engine::CapsuleCollider>();
    // Parts are collected from the corpse's own object, whereas the robot collects them from its
    // role object.
    ragdoll_.Collect(gameObject());
    ragdoll_.capsule = CapsuleCollider;
    ragdoll_.animator = roleAnimator_;
    FulcrumObject = Assist::FindSceneObject(gameObject(), "Bip001 Pelvis");
    ragdoll_.fulcrum = FulcrumObject;
    SetIsDead(true);
    SetIsDead(false);
}

void FPSDeadBodyComponent::SetIsDead(bool d) {
    ragdoll_.SetDead(d, ForceDirection, transform()->forward(), 5.0f);
    dieTime_ = engine::Time::time();
    isDead_ = d;
}

// Only the role object is hidden, so the component's own object stays as it was. Clearing isDead_
// makes the hiding happen once per death.
void FPSDeadBodyComponent::Update() {
    if (!Property().IsRunning || !isDead_) return;
    if (engine::Time::time() <= dieTime_ + 5.0f) return;
    if (roleObject_) roleObject_->SetActive(false);
    isDead_ = false;
}

}  // namespace Scripts
