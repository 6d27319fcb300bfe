// PlayerComponent: the player's two stack machines — the action machine (idle, run, jump, reload,
// switch gun, die) that sends animation requests to the player's animator, and the aim machine that
// moves the camera between its normal pose and the current gun's aiming pose.
#pragma once

#include "combat/combat_vocab.h"
#include "combat/fps_fsm.h"
#include "ecs/entity_component.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

namespace Scripts {

class FPSAnimatorComponent;
class FPSFireComponent;
class FPSInputComponent;
class HealthComponent;

class PlayerComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.PlayerComponent")
public:
    PlayerComponent() { SetCallbacks(engine::kCallUpdate); }

    FPSFsm _ActionStateMachine, _FireStateMachine;
    engine::Ref<FPSAnimatorComponent> _FPSAnimator;
    engine::Ref<FPSInputComponent> _Input;
    engine::Ref<FPSFireComponent> _Fire;
    engine::Ref<HealthComponent> _Health;
    StateHandler _StateIdle, _StateJump, _StateRun, _StateReload, _StateSwitch, _StateDie, _StateAimMode;
    EM_AIM_MODE CurrentAimMode = EM_AIM_MODE::Normal;
    EM_ACT_STATE CurrentActionState = EM_ACT_STATE::None, LastActionState = EM_ACT_STATE::None;
    float RebornInterval = 3;
    int32_t SwitchSelectedIndex = -1;
    bool _IsReloading = false;
    float _FieldOfView = 60;
    engine::Vector3 _CameraPos;
    engine::Quaternion _CameraRotation = engine::Quaternion::identity();

    void CheckStateRun(const StateHandler& state) { _ActionStateMachine.CheckStateRun(state, gameObject()); }

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void MakeStates();
    void ReBorn();
    void _RecoverCamera();
    bool _IsCurrentActionState(EM_ACT_STATE s);
    bool _IsCurrentAimMode(EM_AIM_MODE m) const { return CurrentAimMode == m; }
    bool _CheckAimMode() const;
    void Go(FPSFsm& fsm, const StateHandler& to);
    bool _CheckIsDeadStatus(FPSFsm& fsm);
    bool _CheckIsRuningStatus(FPSFsm& fsm);
    bool _CheckIsJumpStatus(FPSFsm& fsm);
    bool _CheckIsReloadStatus(FPSFsm& fsm);
    bool _CheckIsSwitchStatus(FPSFsm& fsm);
    bool _CheckIsIdleStatus(FPSFsm& fsm);
    void AimStep();
    engine::Camera* ViewCamera() const;
};

// The HUD's gun selector (its selected index), or -1 without a panel.
int32_t HudSelectedGun();
void SetHudSelectedGun(int32_t index);

}  // namespace Scripts
