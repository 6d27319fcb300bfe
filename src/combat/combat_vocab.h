// The names the combat components and the scripts share.
//
//   EEVT            entity method names (each value is the constant's own name)
//   EP              entity property names ("CurUsingEuipmentID" is "CurUsingEuipmentName")
//   GCE, GCP        context events and context property names
//   EM_GAME_STATE   game-state step names
//   EM_ACT_STATE, EM_AIM_MODE, EM_RUN_STATE, EM_GUN_TYPE   the small enumerations
#pragma once

#include <cstdint>
#include <string_view>

namespace Scripts {

#define QB_NAME(n) static constexpr const char* n = #n;

struct EEVT {
    QB_NAME(OnRoleAniIdle)
    QB_NAME(OnRoleAniRun) QB_NAME(OnRoleAniOpenbox) QB_NAME(OnRoleAniGet) QB_NAME(OnRoleAniHuanhu)
        QB_NAME(OnRoleAniJingxia) QB_NAME(OnAniIdle) QB_NAME(OnAniWalk) QB_NAME(OnAniAttack) QB_NAME(OnAniRun)
            QB_NAME(OnAniPlayActionCallBack) QB_NAME(OnBodyChanged) QB_NAME(OnTransformChanged)
                QB_NAME(OnWeaponChanged) QB_NAME(OnReload) QB_NAME(OnAim) QB_NAME(OnRefreshHealthProgress)
                    QB_NAME(OnAttachCapsuleCollider) QB_NAME(OnCeaseFire) QB_NAME(OnCrossFade)
                        QB_NAME(OnReloadFinished) QB_NAME(OnAddEquipment) QB_NAME(OnSwitchEquipment)
                            QB_NAME(OnIdle) QB_NAME(OnNpcDie) QB_NAME(OnPlayerDie) QB_NAME(OnFire)
                                QB_NAME(OnReBorn) QB_NAME(OnAfterDead)
};

struct EP {
    QB_NAME(Transform)
    QB_NAME(CurrentEquipment) QB_NAME(FireComponent) QB_NAME(CameraSensitivityProgress) QB_NAME(IsDifficult)
        QB_NAME(DefeatCounter) QB_NAME(IsShoot) QB_NAME(IsBeHurt) QB_NAME(CurBulletCounterBig)
            QB_NAME(MaxBulletCounterBig) QB_NAME(CurBulletCounterSmall) QB_NAME(MaxBulletCounterSmall)
                QB_NAME(CurrentHealthProgress) static constexpr const
        char* CurUsingEuipmentID = "CurUsingEuipmentName";
};

struct GCE {
    QB_NAME(Temp)
    QB_NAME(RobotDie) QB_NAME(Event_OnRoleAniOpenbox) QB_NAME(Event_OnBoxAniOpen) QB_NAME(Event_OnCarEnter)
};

struct GCP {
    QB_NAME(PlayerSceneObject)
    QB_NAME(IsShootTarget) QB_NAME(IsPlayerHurt) QB_NAME(PlayerDefeatCounter) QB_NAME(BlueDeadCounter)
        QB_NAME(RedDeadCounter) QB_NAME(RobotCount) QB_NAME(WinScore) QB_NAME(BornTime) QB_NAME(Diffcult)
            QB_NAME(PowerSlider)
};

struct EM_GAME_STATE {
    QB_NAME(OnInit) QB_NAME(OnPreload) QB_NAME(OnStart) QB_NAME(OnPause) QB_NAME(OnResult)
};

#undef QB_NAME

enum class EM_ACT_STATE : int32_t {
    None = 0,
    Idle = 1,
    Jump = 2,
    Run = 3,
    Fire = 4,
    Reload = 5,
    Switch = 6,
    Die = 7
};
enum class EM_AIM_MODE : int32_t { Normal = 1, Aim_1 = 2 };
enum class EM_RUN_STATE : int32_t { Walk = 1, Run = 2 };
enum class EM_GUN_TYPE : int32_t { RifleGun = 1, HandGun = 2 };

// The member names, as the group names "Fire{0}" and "Move{0}" use them.
std::string_view AimModeName(EM_AIM_MODE mode);
std::string_view RunStateName(EM_RUN_STATE state);

}  // namespace Scripts
