/*
 * Runs the player's guns through their clip sequences. A request picks a named group on
 * CurrentEquipment with SwitchAction and starts it; switching, reloading and aiming also set a
 * flag. When a clip ends, OnAniPlayActionCallBack reads those flags to decide which gun to
 * advance, and clears a flag once its sequence is over. The same flags turn away requests that
 * would cut into a switch or reload. A gun has to be added through OnAddEquipment before OnSwitch
 * can make it current.
 */
#include "combat/fps_animator.h"

#include "combat/combat_host.h"
#include "combat/gun_groups.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "ecs/assist/assist.h"
#include "ecs/method.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

// The bounds check lets callers leave out trailing arguments: an OnAddEquipment call with just a
// name and a gun gets null for the muzzle, bullet and effect objects.
engine::GameObject* ArgObject(const ValueList& a, size_t i) {
    return i < a.size() ? combat::ObjectOf<engine::GameObject>(a[i]) : nullptr;
}

}  // namespace

engine::GameObject* FPSAnimatorComponent::GunObject() const {
    return gunObject_.get();
}

void FPSAnimatorComponent::Awake() {
    EntityComponent::Awake();
    VarCurrentEquipment = AttatchP(EP::CurrentEquipment, Value());
    VarCurUsingEuipmentID = AttatchP(EP::CurUsingEuipmentID, Value(0));
    if (VarCurUsingEuipmentID) VarCurUsingEuipmentID->Storage();
    // If this yields null, guns are parented to this component's own transform instead.
    gunObject_ = Assist::FindSceneObject(gameObject(), "Gun");
    DeclareMethod(EEVT::OnAniPlayActionCallBack, MakeHandler([this](const ValueList&) {
                      OnAniPlayActionCallBack();
                      return Value();
                  }));
    DeclareMethod(EEVT::OnAddEquipment, MakeHandler([this](const ValueList& a) {
                      std::string name =
                          a.empty() || a[0].kind() != ValueKind::String ? std::string() : a[0].AsString();
                      EquipmentPtr e = OnAddEquipment(name, ArgObject(a, 1), ArgObject(a, 2), ArgObject(a, 3),
                                                      ArgObject(a, 4));
                      return e ? Value(std::static_pointer_cast<ValueObject>(e)) : Value();
                  }));
    DeclareMethod(EEVT::OnSwitchEquipment, MakeHandler([this](const ValueList& a) {
                      // A missing or non-integer index falls back to 0, the first gun added.
                      int32_t index = !a.empty() && a[0].kind() == ValueKind::Int32 ? a[0].AsInt32() : 0;
                      return Value(OnSwitch(index, a.size() > 1 ? combat::CallbackOf(a[1]) : nullptr));
                  }));
    DeclareMethod(EEVT::OnIdle, MakeHandler([this](const ValueList&) { return Value(OnIdle()); }));
    AttachMethod(EEVT::OnPlayerDie, MakeHandler([this](const ValueList&) { return Value(OnPlayerDie()); }));
    VarShootCounter = AttatchP(EP::IsShoot, Value(0));
    // The new value is not read: the change itself is the trigger, and it is dropped while
    // reloading or switching or with no gun in hand.
    BindProperty(EP::IsShoot, MakeListener([this](std::string_view, const Value&, const Value&) {
                     if (!IsReloading && !IsSwitching && CurrentEquipment)
                         CurrentEquipment->Shoot(CurrentAimMode);
                 }));
    // Undoes the hiding done by OnPlayerDie.
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ShowCurrent(true);
                     return Value();
                 }));
}

void FPSAnimatorComponent::Load() {
    dieTime_ = engine::Time::time();
    isDead_ = false;
}

void FPSAnimatorComponent::SetIsDead(bool dead) {
    dieTime_ = engine::Time::time();
    isDead_ = dead;
}

void FPSAnimatorComponent::Update() {
    if (!Property().IsRunning) return;
    // The dead state ends by itself: set at 20.0, it clears in the first running update after
    // 25.0. SetIsDead restarts this clock on each call.
    if (isDead_ && engine::Time::time() - dieTime_ > 5.0f) isDead_ = false;
}

void FPSAnimatorComponent::ShowCurrent(bool show) {
    if (CurrentEquipment) CurrentEquipment->SetActive(show);
}

EquipmentPtr FPSAnimatorComponent::FindEquipment(const std::string& name) const {
    for (const auto& [n, e] : dictEquipment_)
        if (n == name) return e;
    return nullptr;
}

EquipmentPtr FPSAnimatorComponent::OnAddEquipment(const std::string& name, engine::GameObject* weaponObject,
                                                  engine::GameObject* muzzleObject,
                                                  engine::GameObject* bulletObject,
                                                  engine::GameObject* shootingEffectObject) {
    if (FindEquipment(name)) {
        combat::CombatLog().Warn("AddEquipment Failed: Equipment={0} is already exist", {Value(name)});
        return nullptr;
    }
    if (!weaponObject) {
        combat::CombatLog().Error("AddEquipment name={0}: there is no gun object", {Value(name)});
        return nullptr;
    }
    // A missing Animator is logged but does not stop the gun from being added, so code that uses
    // the gun's Animator must check it for null.
    auto* animator = weaponObject->GetComponent<engine::Animator>();
    if (!animator)
        combat::CombatLog().Error("AddEquipment name={0} 's animator is not exist!", {Value(name)});
    // The size before insertion becomes the index, so guns get 0, 1, 2 in order of adding.
    // GetAniNameByIndex relies on this numbering having no gaps.
    auto e = Equipment::Make(gameObject(), name, static_cast<int32_t>(dictEquipment_.size()), weaponObject,
                             muzzleObject, bulletObject, shootingEffectObject);
    e->Animator = animator;
    e->TmpMuzzeleObject = engine::GameObject::Create("TmpMuzzele");
    if (auto* groups = weaponObject->GetComponent<combat::GunGroups>()) groups->Fill(*e);
    dictEquipment_.emplace_back(name, e);
    e->SetParent(gunObject_ ? gunObject_->transform() : transform());
    // Stays hidden until OnSwitch brings it out.
    e->SetActive(false);
    return e;
}

// Returns an empty string for an empty list or an index out of range; with three guns, 2 is the
// last accepted and 3 is refused. OnSwitch then fails on the name lookup.
std::string FPSAnimatorComponent::GetAniNameByIndex(int32_t index) const {
    if (dictEquipment_.empty()) {
        combat::CombatLog().Warn("SwitchEquipment Error: There are not any Weapon exist");
        return {};
    }
    if (index < 0 || index >= EquipmentCount()) {
        combat::CombatLog().Warn("SwitchEquipment Error: index={0} is not correct", {Value(index)});
        return {};
    }
    for (const auto& [n, e] : dictEquipment_)
        if (e->Index == index) return n;
    return {};
}

// Starts a change of gun and returns its index, or 0 when refused, which is also the first gun's
// index. The switch finishes later, in OnAniPlayActionCallBack; the callback goes with the new
// gun's SwitchIn group.
int32_t FPSAnimatorComponent::OnSwitch(int32_t index, AnimatorCallback callback) {
    if (IsReloading || IsSwitching) return 0;
    std::string name = GetAniNameByIndex(index);
    EquipmentPtr next = FindEquipment(name);
    if (!next) {
        combat::CombatLog().Error("SwitchEquipment() the EquipmentName={0} not exist ", {Value(name)});
        return 0;
    }
    if (LastEquipment && LastEquipment->IsPlaying()) return 0;
    engine::Transform* parent = gunObject_ ? gunObject_->transform() : transform();
    // With a gun in hand, the old one plays SwitchOut now, while the new one has SwitchIn selected
    // but is not shown or played until the old one's sequence has ended.
    if (CurrentEquipment) {
        LastEquipment = CurrentEquipment;
        LastEquipment->SwitchAction("SwitchOut", nullptr);
        CurrentEquipment = next;
        CurrentEquipment->SetParent(parent);
        CurrentEquipment->SwitchAction("SwitchIn", std::move(callback));
        IsSwitching = true;
        // Listeners to this property learn of the new gun when the switch begins, not when it
        // completes.
        if (VarCurrentEquipment)
            VarCurrentEquipment->SetValue(Value(std::static_pointer_cast<ValueObject>(next)));
        LastEquipment->SetActive(true);
        LastEquipment->Reset();
        LastEquipment->PlayFirstAnimation();
    } else {
        // There is no outgoing gun to wait for, so SwitchIn plays at once and, with LastEquipment
        // null, the clip end goes straight to the SwitchIn branch of OnAniPlayActionCallBack.
        CurrentEquipment = next;
        CurrentEquipment->SetParent(parent);
        CurrentEquipment->SwitchAction("SwitchIn", std::move(callback));
        IsSwitching = true;
        if (VarCurrentEquipment)
            VarCurrentEquipment->SetValue(Value(std::static_pointer_cast<ValueObject>(next)));
        CurrentEquipment->SetActive(true);
        CurrentEquipment->Reset();
        CurrentEquipment->PlayAnimation();
    }
    return index;
}

bool FPSAnimatorComponent::OnIdle() {
    if (!CurrentEquipment || IsReloading || IsSwitching) return false;
    if (!CurrentEquipment->SwitchAction("Idle", nullptr)) return false;
    // Logged only; PlayAnimation is still called and the result is still true.
    if (!CurrentEquipment->Animator || !CurrentEquipment->Animator->isActiveAndEnabled())
        combat::CombatLog().Error("Error:When Entry Idle, the Animator is false ");
    CurrentEquipment->PlayAnimation();
    return true;
}

bool FPSAnimatorComponent::OnMove() {
    if (!CurrentEquipment) {
        combat::CombatLog().Error("this.CurrentEquipment==null");
        return false;
    }
    // The group name is built from the run state, so a gun needs a matching Move group for each
    // run state it is to play.
    if (!CurrentEquipment->SwitchAction("Move" + std::string(RunStateName(CurrentRunMode)), nullptr))
        return false;
    CurrentEquipment->PlayAnimation();
    return true;
}

void FPSAnimatorComponent::OnFire() {
    if (!CurrentEquipment) {
        combat::CombatLog().Error("this.CurrentEquipment==null");
        return;
    }
    if (CurrentEquipment->SwitchAction("Fire" + std::string(AimModeName(CurrentAimMode)), nullptr))
        CurrentEquipment->PlayAnimation();
}

bool FPSAnimatorComponent::OnReload(AnimatorCallback callback) {
    if (IsSwitching) return false;
    if (!CurrentEquipment) {
        combat::CombatLog().Error("this.CurrentEquipment==null");
        return false;
    }
    if (!CurrentEquipment->SwitchAction("Reload", std::move(callback))) return false;
    // Set only once the group is accepted: a refused one starts no clip whose end could clear the
    // flag, and OnSwitch, OnIdle and shooting would stay blocked.
    IsReloading = true;
    CurrentEquipment->PlayAnimation();
    return true;
}

bool FPSAnimatorComponent::OnAimMode(AnimatorCallback callback) {
    if (IsSwitching || IsReloading || !CurrentEquipment) return false;
    const char* group = CurrentAimMode == EM_AIM_MODE::Aim_1 ? "Aim_1" : "AimNormal";
    if (!CurrentEquipment->SwitchAction(group, std::move(callback))) return false;
    IsAiming = true;
    CurrentEquipment->PlayFirstAnimation();
    return true;
}

bool FPSAnimatorComponent::OnAimMode_1(AnimatorCallback callback) {
    if (IsSwitching || IsReloading || !CurrentEquipment) return false;
    CurrentAimMode = EM_AIM_MODE::Aim_1;
    if (!CurrentEquipment->SwitchAction("AimMode_1", nullptr)) return false;
    CurrentEquipment->PlayAnimation();
    // Called at once rather than handed to the group as in OnAimMode, so it does not wait for the
    // clip. IsAiming is not set here either.
    if (callback) callback();
    return true;
}

// Hides the gun but keeps CurrentEquipment, so that OnReBorn can show the same gun again. The
// result is false on both paths.
bool FPSAnimatorComponent::OnPlayerDie() {
    if (!CurrentEquipment) {
        combat::CombatLog().Error("this.CurrentEquipment==null");
        return false;
    }
    CurrentEquipment->SwitchAction("Die", nullptr);
    CurrentEquipment->SetActive(false);
    return false;
}

engine::Transform* FPSAnimatorComponent::GetAimCameraTransform() const {
    engine::Transform* pos = transform()->Find("CameraPos");
    if (!pos || !CurrentEquipment) return nullptr;
    // Drops the first four characters of the gun's name and puts Aim_ in front: abc_Rifle gives
    // Aim_Rifle. A name of four characters or fewer gives just Aim_, and the length check keeps
    // substr from throwing on the shorter ones.
    std::string cameraName =
        "Aim_" + (CurrentEquipment->Name.size() > 4 ? CurrentEquipment->Name.substr(4) : std::string());
    combat::CombatLog().Log("cameraName={0}", {Value(cameraName)});
    return pos->Find(cameraName);
}

void FPSAnimatorComponent::CrossFade(const std::string& name) {
    if (CurrentEquipment) CurrentEquipment->CrossFade(name, 0.1f);
}

// The order of the branches matters: an outgoing gun is finished before the incoming one, and
// switching goes before reloading and aiming. If several flags are set, one branch is served per
// call.
void FPSAnimatorComponent::OnAniPlayActionCallBack() {
    if (!CurrentEquipment) return;
    if (IsSwitching && LastEquipment) {
        // The local copy keeps the gun reachable in the lambda after LastEquipment is cleared.
        EquipmentPtr last = LastEquipment;
        last->SwitchOut([this, last](bool, bool isSwitch, const std::string&) {
            last->SetActive(false);
            last->Reset();
            // Clearing this while IsSwitching stays true sends the next clip end to the SwitchIn
            // branch, which completes the switch.
            LastEquipment = nullptr;
            if (isSwitch && CurrentEquipment) {
                CurrentEquipment->SetActive(true);
                CurrentEquipment->PlayAnimation();
            }
        });
    } else if (IsSwitching) {
        EquipmentPtr cur = CurrentEquipment;
        cur->SwitchIn([this, cur](bool isNext, bool, const std::string&) {
            // While isNext is true the flag stays set, so later clip ends come back to this
            // branch.
            if (!isNext) {
                cur->Reset();
                IsSwitching = false;
            }
        });
    } else if (IsReloading) {
        EquipmentPtr cur = CurrentEquipment;
        cur->SetActive(true);
        cur->SwitchOut([this, cur](bool isNext, bool, const std::string&) {
            if (!isNext) {
                cur->Reset();
                IsReloading = false;
            }
        });
    } else if (IsAiming) {
        EquipmentPtr cur = CurrentEquipment;
        cur->SetActive(true);
        cur->SwitchAim([this, cur] {
            cur->Reset();
            IsAiming = false;
        });
    } else {
        // With no flag set, as for idle, move and fire clips, the end of a clip just resets the
        // gun.
        CurrentEquipment->Reset();
    }
}

}  // namespace Scripts
