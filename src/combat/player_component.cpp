/*
 * Drives the player by two state machines stepped once per update, one for actions and one for the
 * camera's aim. Awake builds the state handlers, Load finds the sibling components and pushes the
 * first states, and Update runs them. An action state checks for a reason to leave, then asks the
 * animator for its animation and records itself in CurrentActionState, which keeps the request
 * from being repeated. The aim step reads that same field to hold back mode changes during a
 * reload, a switch or death.
 */
#include "combat/player_component.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_host.h"
#include "combat/fighting_panel.h"
#include "combat/fire_components.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "combat/weapon_visuals.h"
#include "ecs/method.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/controller.h"

namespace Scripts {

using namespace GameMain::ECS;

// The -1 also covers a panel without a selector. SwitchSelectedIndex starts at -1 too, so with no
// HUD the two are equal and no switch is requested.
int32_t HudSelectedGun() {
    CSFightingPanel* p = CSFightingPanel::Inst;
    return p && p->CtrlGun ? p->CtrlGun->selectedIndex() : -1;
}

void SetHudSelectedGun(int32_t index) {
    CSFightingPanel* p = CSFightingPanel::Inst;
    if (p && p->CtrlGun) p->CtrlGun->set_selectedIndex(index);
}

void PlayerComponent::Awake() {
    EntityComponent::Awake();
    if (ICommonVarMethod* entry = combat::CombatHost::entry ? combat::CombatHost::entry() : nullptr)
        entry->AttatchP(GCP::PlayerSceneObject, combat::MakeObjectValue(gameObject()));
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ReBorn();
                     return Value();
                 }));
    // Load pushes stateIdle_ and stateAimMode_, so the handlers must exist before it runs.
    MakeStates();
}

// Null until Load has found the fire component.
engine::Camera* PlayerComponent::ViewCamera() const {
    return fire_ ? fire_->ViewCamera.get() : nullptr;
}

void PlayerComponent::Load() {
    engine::GameObject* go = gameObject();
    fpsAnimator_ = go->GetComponent<FPSAnimatorComponent>();
    input_ = go->GetComponent<FPSInputComponent>();
    fire_ = go->GetComponent<FPSFireComponent>();
    health_ = go->GetComponent<HealthComponent>();
    // The targets start at the camera's present values, so AimStep has no distance to cover in
    // position or field of view until the aim mode changes.
    if (engine::Camera* cam = ViewCamera()) {
        fieldOfView_ = cam->fieldOfView;
        cameraPos_ = cam->transform()->localPosition();
    }
    // Clearing first leaves exactly one state on each machine even if Load runs again.
    actionStateMachine_.ClearState();
    actionStateMachine_.PushState(stateIdle_);
    fireStateMachine_.ClearState();
    fireStateMachine_.PushState(stateAimMode_);
}

void PlayerComponent::Update() {
    if (!Property().IsRunning) return;
    actionStateMachine_.Update(gameObject());
    fireStateMachine_.Update(gameObject());
}

// The way out of the die state, which has no exit check of its own. Health must be above 0 by the
// next action step, or the idle state goes straight back to die. CurrentActionState stays at Die
// until a later state records itself.
void PlayerComponent::ReBorn() {
    gameObject()->SetActive(true);
    if (fpsAnimator_) {
        fpsAnimator_->SetIsDead(true);
        fpsAnimator_->SetIsDead(false);
    }
    actionStateMachine_.PopState();
    actionStateMachine_.PushState(stateIdle_);
    // CurrentAimMode is left alone here: if it still says Aim_1, AimStep sees the difference and
    // brings the camera back.
    if (fpsAnimator_) fpsAnimator_->CurrentAimMode = EM_AIM_MODE::Normal;
}

// Records as well as tests. With Idle current, a call with Run sets LastActionState to Idle and
// CurrentActionState to Run and returns false; a second call with Run changes nothing and returns
// true.
bool PlayerComponent::IsCurrentActionState(EM_ACT_STATE s) {
    if (CurrentActionState == s) return true;
    LastActionState = CurrentActionState;
    CurrentActionState = s;
    return false;
}

bool PlayerComponent::CheckAimMode() const {
    return fpsAnimator_ && fpsAnimator_->CurrentAimMode == EM_AIM_MODE::Aim_1;
}

// Replaces the top state instead of stacking on it, so the depth stays the same and, of two calls
// in one step, the later wins.
void PlayerComponent::Go(FPSFsm& fsm, const StateHandler& to) {
    fsm.PopState();
    fsm.PushState(to);
}

// Like the checks below, returns true only after it has already changed the state, so most callers
// return at once. Without a health component the player never enters die.
bool PlayerComponent::CheckIsDeadStatus(FPSFsm& fsm) {
    if (!health_ || health_->CurrentHP > 0) return false;
    Go(fsm, stateDie_);
    return true;
}
bool PlayerComponent::CheckIsRuningStatus(FPSFsm& fsm) {
    if (!input_ || input_->Direction.magnitude() <= 0.01f) return false;
    Go(fsm, stateRun_);
    return true;
}
bool PlayerComponent::CheckIsJumpStatus(FPSFsm& fsm) {
    if (!input_ || input_->IsHitGround) return false;
    Go(fsm, stateJump_);
    return true;
}
// A reload is wanted while the animator's flag differs from the copy kept here; the callback in
// the reload state makes them equal again.
bool PlayerComponent::CheckIsReloadStatus(FPSFsm& fsm) {
    if (!fpsAnimator_ || isReloading_ == fpsAnimator_->IsReloading) return false;
    Go(fsm, stateReload_);
    return true;
}
// SwitchSelectedIndex is the gun of the last completed switch. With 0 there and 2 selected in the
// HUD, the switch state is entered.
bool PlayerComponent::CheckIsSwitchStatus(FPSFsm& fsm) {
    if (SwitchSelectedIndex == HudSelectedGun()) return false;
    Go(fsm, stateSwitch_);
    return true;
}
bool PlayerComponent::CheckIsIdleStatus(FPSFsm& fsm) {
    if (!input_ || !input_->IsHitGround || input_->Direction.magnitude() > 0.05f) return false;
    Go(fsm, stateIdle_);
    return true;
}

// Setting both modes to Normal leaves AimStep no difference to act on, so no aim animation is
// requested; the camera just eases to the default targets.
void PlayerComponent::RecoverCamera() {
    if (fpsAnimator_) fpsAnimator_->CurrentAimMode = EM_AIM_MODE::Normal;
    CurrentAimMode = EM_AIM_MODE::Normal;
    if (fire_) {
        fieldOfView_ = fire_->DefaultFieldOfView;
        cameraPos_ = fire_->ViewCameraDefaultPos;
    }
}

void PlayerComponent::MakeStates() {
    stateIdle_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (CheckIsDeadStatus(fsm)) return;
        // These two results are ignored on purpose of order: a player who moves while off the
        // ground goes to run and then to jump, and a reload or switch below replaces either.
        CheckIsRuningStatus(fsm);
        CheckIsJumpStatus(fsm);
        if (CheckIsReloadStatus(fsm) || CheckIsSwitchStatus(fsm)) return;
        if (CheckAimMode() || CurrentActionState == EM_ACT_STATE::Idle) return;
        // Recorded only when the animator accepts, so a refused request is made again on the next
        // update.
        if (fpsAnimator_ && fpsAnimator_->OnIdle()) IsCurrentActionState(EM_ACT_STATE::Idle);
    });
    stateJump_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (CheckIsIdleStatus(fsm) || CheckAimMode()) return;
        if (CurrentActionState != EM_ACT_STATE::Jump) IsCurrentActionState(EM_ACT_STATE::Jump);
    });
    stateRun_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (CheckIsDeadStatus(fsm) || CheckIsReloadStatus(fsm) || CheckIsSwitchStatus(fsm) ||
            CheckIsIdleStatus(fsm))
            return;
        if (CheckAimMode() || CurrentActionState == EM_ACT_STATE::Run) return;
        if (fpsAnimator_ && fpsAnimator_->OnMove()) IsCurrentActionState(EM_ACT_STATE::Run);
    });
    stateReload_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (!fpsAnimator_ || isReloading_ == fpsAnimator_->IsReloading) {
            Go(fsm, stateIdle_);
            return;
        }
        // Already accepted: wait here until the callback makes the two flags equal.
        if (CurrentActionState == EM_ACT_STATE::Reload) return;
        RecoverCamera();
        // Turned off before the request because the callback turns it on again; done afterwards,
        // it would undo a callback that ran inside OnReload.
        if (fire_) fire_->SetIsEnabled(false);
        // The callback may run after this component is destroyed; the handle then reads null and
        // the callback does nothing.
        engine::Ref<PlayerComponent> self(this);
        bool ok = fpsAnimator_->OnReload([self] {
            if (!self) return;
            if (self->fire_) self->fire_->SetIsEnabled(true);
            if (self->fpsAnimator_) {
                self->fpsAnimator_->IsReloading = false;
                self->isReloading_ = self->fpsAnimator_->IsReloading;
            }
        });
        // The weapon reloads only once the animation is accepted, and once per reload, since the
        // recorded state stops the next step above.
        if (ok) {
            IsCurrentActionState(EM_ACT_STATE::Reload);
            if (fpsAnimator_->CurrentEquipment)
                if (WeaponComponent* w = fpsAnimator_->CurrentEquipment->GetWeaponComponent()) w->Reload();
        }
    });
    stateSwitch_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (CheckIsDeadStatus(fsm)) return;
        int32_t selected = HudSelectedGun();
        // Leaves only when the HUD's gun is the one last switched to and the animator has
        // finished.
        if (SwitchSelectedIndex == selected && fpsAnimator_ && !fpsAnimator_->IsSwitching) {
            Go(fsm, stateIdle_);
            return;
        }
        if (CurrentActionState == EM_ACT_STATE::Switch || !fpsAnimator_) return;
        if (fire_) fire_->SetIsEnabled(false);
        RecoverCamera();
        int32_t index = selected;
        // Shared because the callback needs the result of OnSwitch, possibly after this step has
        // returned. If index is 2 and the answer is 2, the callback stores 2 and sets the HUD to
        // 2, even if another gun was picked meanwhile. A refusal resets it to -1, so a late
        // callback does not match.
        auto answer = std::make_shared<int32_t>(-1);
        engine::Ref<PlayerComponent> self(this);
        *answer = fpsAnimator_->OnSwitch(index, [self, answer, index] {
            if (!self) return;
            if (self->fire_) self->fire_->SetIsEnabled(true);
            if (*answer == index) {
                self->SwitchSelectedIndex = index;
                SetHudSelectedGun(*answer);
            }
        });
        // A refusal answers 0, which reads as acceptance for gun 0: the animator's own switching flag
        // tells the two apart, so a refused switch to gun 0 is asked again instead of waited for.
        if (*answer == index && fpsAnimator_->IsSwitching)
            IsCurrentActionState(EM_ACT_STATE::Switch);
        else
            *answer = -1;
    });
    stateDie_ = MakeState([this](FPSFsm&, engine::GameObject*) {
        // Keeps OnPlayerDie to one call per death, although this state runs every update.
        if (CurrentActionState == EM_ACT_STATE::Die) return;
        IsCurrentActionState(EM_ACT_STATE::Die);
        Value r = Call(EEVT::OnPlayerDie, {});
        // The crosshair is hidden only if the event's answer is a boolean true; an empty or other
        // value leaves it showing.
        if (r.kind() == ValueKind::Boolean && r.AsBoolean() && fire_ && fire_->CrossHair)
            fire_->CrossHair->gameObject()->SetActive(false);
    });
    stateAimMode_ = MakeState([this](FPSFsm&, engine::GameObject*) { AimStep(); });
}

// Eases the camera towards its targets, then looks for a change of aim mode. The steps are per
// update, not per second: a field of view going from 60 to 40 moves 0.8 at a time and takes 25
// updates, while the position covers a fifth of the remaining distance each time. The rotation is
// set at once.
void PlayerComponent::AimStep() {
    if (engine::Camera* cam = ViewCamera()) {
        float fov = cam->fieldOfView;
        float step = std::clamp(fieldOfView_ - fov, -0.8f, 0.8f);
        cam->fieldOfView = fov + step;
        engine::Transform* ct = cam->transform();
        ct->set_localPosition(engine::Vector3::Lerp(ct->localPosition(), cameraPos_, 0.2f));
        ct->set_localRotation(cameraRotation_);
    }
    if (!fpsAnimator_ || fpsAnimator_->CurrentAimMode == CurrentAimMode) return;
    // The change is postponed, not lost: CurrentAimMode still differs, so a later update picks it
    // up. The easing above goes on meanwhile.
    if (CurrentActionState == EM_ACT_STATE::Reload || CurrentActionState == EM_ACT_STATE::Switch ||
        CurrentActionState == EM_ACT_STATE::Die)
        return;
    if (fpsAnimator_->CurrentAimMode == EM_AIM_MODE::Aim_1) {
        if (engine::Transform* aim = fpsAnimator_->GetAimCameraTransform()) {
            cameraPos_ = aim->localPosition();
            cameraRotation_ = aim->localRotation();
        }
        if (fpsAnimator_->CurrentEquipment)
            if (WeaponComponent* w = fpsAnimator_->CurrentEquipment->GetWeaponComponent())
                fieldOfView_ = w->FieldOfView;
    } else if (fire_) {
        cameraPos_ = fire_->ViewCameraDefaultPos;
        cameraRotation_ = fire_->ViewCameraDefaultRotation;
        fieldOfView_ = fire_->DefaultFieldOfView;
    }
    // On a refusal CurrentAimMode stays as it was, so the targets are set and the request made
    // again next update.
    if (fpsAnimator_->OnAimMode([] {})) CurrentAimMode = fpsAnimator_->CurrentAimMode;
}

}  // namespace Scripts
