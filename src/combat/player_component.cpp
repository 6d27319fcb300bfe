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
    MakeStates();
}

engine::Camera* PlayerComponent::ViewCamera() const {
    return _Fire ? _Fire->ViewCamera.get() : nullptr;
}

void PlayerComponent::Load() {
    engine::GameObject* go = gameObject();
    _FPSAnimator = go->GetComponent<FPSAnimatorComponent>();
    _Input = go->GetComponent<FPSInputComponent>();
    _Fire = go->GetComponent<FPSFireComponent>();
    _Health = go->GetComponent<HealthComponent>();
    if (engine::Camera* cam = ViewCamera()) {
        _FieldOfView = cam->fieldOfView;
        _CameraPos = cam->transform()->localPosition();
    }
    _ActionStateMachine.ClearState();
    _ActionStateMachine.PushState(_StateIdle);
    _FireStateMachine.ClearState();
    _FireStateMachine.PushState(_StateAimMode);
}

void PlayerComponent::Update() {
    if (!Property().IsRunning) return;
    _ActionStateMachine.Update(gameObject());
    _FireStateMachine.Update(gameObject());
}

void PlayerComponent::ReBorn() {
    gameObject()->SetActive(true);
    if (_FPSAnimator) {
        _FPSAnimator->SetIsDead(true);
        _FPSAnimator->SetIsDead(false);
    }
    _ActionStateMachine.PopState();
    _ActionStateMachine.PushState(_StateIdle);
    if (_FPSAnimator) _FPSAnimator->CurrentAimMode = EM_AIM_MODE::Normal;
}

bool PlayerComponent::_IsCurrentActionState(EM_ACT_STATE s) {
    if (CurrentActionState == s) return true;
    LastActionState = CurrentActionState;
    CurrentActionState = s;
    return false;
}

bool PlayerComponent::_CheckAimMode() const {
    return _FPSAnimator && _FPSAnimator->CurrentAimMode == EM_AIM_MODE::Aim_1;
}

void PlayerComponent::Go(FPSFsm& fsm, const StateHandler& to) {
    fsm.PopState();
    fsm.PushState(to);
}

bool PlayerComponent::_CheckIsDeadStatus(FPSFsm& fsm) {
    if (!_Health || _Health->CurrentHP > 0) return false;
    Go(fsm, _StateDie);
    return true;
}
bool PlayerComponent::_CheckIsRuningStatus(FPSFsm& fsm) {
    if (!_Input || _Input->Direction.magnitude() <= 0.01f) return false;
    Go(fsm, _StateRun);
    return true;
}
bool PlayerComponent::_CheckIsJumpStatus(FPSFsm& fsm) {
    if (!_Input || _Input->IsHitGround) return false;
    Go(fsm, _StateJump);
    return true;
}
bool PlayerComponent::_CheckIsReloadStatus(FPSFsm& fsm) {
    if (!_FPSAnimator || _IsReloading == _FPSAnimator->IsReloading) return false;
    Go(fsm, _StateReload);
    return true;
}
bool PlayerComponent::_CheckIsSwitchStatus(FPSFsm& fsm) {
    if (SwitchSelectedIndex == HudSelectedGun()) return false;
    Go(fsm, _StateSwitch);
    return true;
}
bool PlayerComponent::_CheckIsIdleStatus(FPSFsm& fsm) {
    if (!_Input || !_Input->IsHitGround || _Input->Direction.magnitude() > 0.05f) return false;
    Go(fsm, _StateIdle);
    return true;
}

void PlayerComponent::_RecoverCamera() {
    if (_FPSAnimator) _FPSAnimator->CurrentAimMode = EM_AIM_MODE::Normal;
    CurrentAimMode = EM_AIM_MODE::Normal;
    if (_Fire) {
        _FieldOfView = _Fire->DefaultFieldOfView;
        _CameraPos = _Fire->ViewCameraDefaultPos;
    }
}

void PlayerComponent::MakeStates() {
    _StateIdle = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (_CheckIsDeadStatus(fsm)) return;
        _CheckIsRuningStatus(fsm);
        _CheckIsJumpStatus(fsm);
        if (_CheckIsReloadStatus(fsm) || _CheckIsSwitchStatus(fsm)) return;
        if (_CheckAimMode() || CurrentActionState == EM_ACT_STATE::Idle) return;
        if (_FPSAnimator && _FPSAnimator->OnIdle()) _IsCurrentActionState(EM_ACT_STATE::Idle);
    });
    _StateJump = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (_CheckIsIdleStatus(fsm) || _CheckAimMode()) return;
        if (CurrentActionState != EM_ACT_STATE::Jump) _IsCurrentActionState(EM_ACT_STATE::Jump);
    });
    _StateRun = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (_CheckIsDeadStatus(fsm) || _CheckIsReloadStatus(fsm) || _CheckIsSwitchStatus(fsm) ||
            _CheckIsIdleStatus(fsm))
            return;
        if (_CheckAimMode() || CurrentActionState == EM_ACT_STATE::Run) return;
        if (_FPSAnimator && _FPSAnimator->OnMove()) _IsCurrentActionState(EM_ACT_STATE::Run);
    });
    _StateReload = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (!_FPSAnimator || _IsReloading == _FPSAnimator->IsReloading) {
            Go(fsm, _StateIdle);
            return;
        }
        if (CurrentActionState == EM_ACT_STATE::Reload) return;
        _RecoverCamera();
        if (_Fire) _Fire->SetIsEnabled(false);
        engine::Ref<PlayerComponent> self(this);
        bool ok = _FPSAnimator->OnReload([self] {
            if (!self) return;
            if (self->_Fire) self->_Fire->SetIsEnabled(true);
            if (self->_FPSAnimator) {
                self->_FPSAnimator->IsReloading = false;
                self->_IsReloading = self->_FPSAnimator->IsReloading;
            }
        });
        if (ok) {
            _IsCurrentActionState(EM_ACT_STATE::Reload);
            if (_FPSAnimator->CurrentEquipment)
                if (WeaponComponent* w = _FPSAnimator->CurrentEquipment->GetWeaponComponent()) w->Reload();
        }
    });
    _StateSwitch = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        if (_CheckIsDeadStatus(fsm)) return;
        int32_t selected = HudSelectedGun();
        if (SwitchSelectedIndex == selected && _FPSAnimator && !_FPSAnimator->IsSwitching) {
            Go(fsm, _StateIdle);
            return;
        }
        if (CurrentActionState == EM_ACT_STATE::Switch || !_FPSAnimator) return;
        if (_Fire) _Fire->SetIsEnabled(false);
        _RecoverCamera();
        int32_t index = selected;
        auto answer = std::make_shared<int32_t>(-1);
        engine::Ref<PlayerComponent> self(this);
        *answer = _FPSAnimator->OnSwitch(index, [self, answer, index] {
            if (!self) return;
            if (self->_Fire) self->_Fire->SetIsEnabled(true);
            if (*answer == index) {
                self->SwitchSelectedIndex = index;
                SetHudSelectedGun(*answer);
            }
        });
        // A refusal answers 0, which reads as acceptance for gun 0: the animator's own switching flag
        // tells the two apart, so a refused switch to gun 0 is asked again instead of waited for.
        if (*answer == index && _FPSAnimator->IsSwitching)
            _IsCurrentActionState(EM_ACT_STATE::Switch);
        else
            *answer = -1;
    });
    _StateDie = MakeState([this](FPSFsm&, engine::GameObject*) {
        if (CurrentActionState == EM_ACT_STATE::Die) return;
        _IsCurrentActionState(EM_ACT_STATE::Die);
        Value r = Call(EEVT::OnPlayerDie, {});
        if (r.kind() == ValueKind::Boolean && r.AsBoolean() && _Fire && _Fire->CrossHair)
            _Fire->CrossHair->gameObject()->SetActive(false);
    });
    _StateAimMode = MakeState([this](FPSFsm&, engine::GameObject*) { AimStep(); });
}

void PlayerComponent::AimStep() {
    if (engine::Camera* cam = ViewCamera()) {
        float fov = cam->fieldOfView;
        float step = std::clamp(_FieldOfView - fov, -0.8f, 0.8f);
        cam->fieldOfView = fov + step;
        engine::Transform* ct = cam->transform();
        ct->set_localPosition(engine::Vector3::Lerp(ct->localPosition(), _CameraPos, 0.2f));
        ct->set_localRotation(_CameraRotation);
    }
    if (!_FPSAnimator || _FPSAnimator->CurrentAimMode == CurrentAimMode) return;
    if (CurrentActionState == EM_ACT_STATE::Reload || CurrentActionState == EM_ACT_STATE::Switch ||
        CurrentActionState == EM_ACT_STATE::Die)
        return;
    if (_FPSAnimator->CurrentAimMode == EM_AIM_MODE::Aim_1) {
        if (engine::Transform* aim = _FPSAnimator->GetAimCameraTransform()) {
            _CameraPos = aim->localPosition();
            _CameraRotation = aim->localRotation();
        }
        if (_FPSAnimator->CurrentEquipment)
            if (WeaponComponent* w = _FPSAnimator->CurrentEquipment->GetWeaponComponent())
                _FieldOfView = w->FieldOfView;
    } else if (_Fire) {
        _CameraPos = _Fire->ViewCameraDefaultPos;
        _CameraRotation = _Fire->ViewCameraDefaultRotation;
        _FieldOfView = _Fire->DefaultFieldOfView;
    }
    if (_FPSAnimator->OnAimMode([] {})) CurrentAimMode = _FPSAnimator->CurrentAimMode;
}

}  // namespace Scripts
