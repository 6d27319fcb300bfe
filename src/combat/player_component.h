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

    FPSFsm actionStateMachine_, fireStateMachine_;
    engine::Ref<FPSAnimatorComponent> fpsAnimator_;
    engine::Ref<FPSInputComponent> input_;
    engine::Ref<FPSFireComponent> fire_;
    engine::Ref<HealthComponent> health_;
    StateHandler stateIdle_, stateJump_, stateRun_, stateReload_, stateSwitch_, stateDie_, stateAimMode_;
    EM_AIM_MODE CurrentAimMode = EM_AIM_MODE::Normal;
    EM_ACT_STATE CurrentActionState = EM_ACT_STATE::None, LastActionState = EM_ACT_STATE::None;
    float RebornInterval = 3;
    int32_t SwitchSelectedIndex = -1;
    bool isReloading_ = false;
    float fieldOfView_ = 60;
    engine::Vector3 cameraPos_;
    engine::Quaternion cameraRotation_ = engine::Quaternion::identity();

    void CheckStateRun(const StateHandler& state) { actionStateMachine_.CheckStateRun(state, gameObject()); }

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void MakeStates();
    void ReBorn();
    void RecoverCamera();
    bool IsCurrentActionState(EM_ACT_STATE s);
    bool IsCurrentAimMode(EM_AIM_MODE m) const { return CurrentAimMode == m; }
    bool CheckAimMode() const;
    void Go(FPSFsm& fsm, const StateHandler& to);
    bool CheckIsDeadStatus(FPSFsm& fsm);
    bool CheckIsRuningStatus(FPSFsm& fsm);
    bool CheckIsJumpStatus(FPSFsm& fsm);
    bool CheckIsReloadStatus(FPSFsm& fsm);
    bool CheckIsSwitchStatus(FPSFsm& fsm);
    bool CheckIsIdleStatus(FPSFsm& fsm);
    void AimStep();
    engine::Camera* ViewCamera() const;
};

// The HUD's gun selector (its selected index), or -1 without a panel.
int32_t HudSelectedGun();
void SetHudSelectedGun(int32_t index);

}  // namespace Scripts
