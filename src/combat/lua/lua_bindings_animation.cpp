// Guns and their clip groups, the animators, the player's body and states, and the HUD.
#include "combat/equipment.h"
#include "combat/fighting_panel.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/gun_groups.h"
#include "combat/lua/lua_bindings.h"
#include "combat/lua/lua_bindings_support.h"
#include "combat/player_component.h"
#include "combat/robot_animator.h"
#include "combat/weapon_component.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/navigation.h"
#include "engine/transform.h"
#include "ui/controller.h"
#include "ui/ui_button.h"
#include "ui/ui_component.h"
#include "ui/ui_image.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"

namespace Scripts {
namespace {

using GameMain::ECS::EcsSystem;
using GameMain::ECS::EntityComponent;

// The braces build a temporary AnimationData first, and make_shared then constructs the shared
// object from it. The values are matched by position, name first and switch flag second, so a
// change to the member order has to be repeated here.
std::shared_ptr<AnimationData> MakeData(std::string name, bool isSwitch) {
    return std::make_shared<AnimationData>(AnimationData{std::move(name), isSwitch});
}
// Fixes the order in which a script passes its arguments: priority, name, then the clip list. The
// vector is this function's own copy, but its elements are pointers, so the group works with the
// same AnimationData objects that the script put in the list.
std::shared_ptr<AnimationGroup> MakeGroup(int32_t priority, std::string name,
                                          std::vector<AnimationDataPtr> datas) {
    return std::make_shared<AnimationGroup>(priority, std::move(name), datas);
}
std::shared_ptr<Equipment> MakeEquipment() {
    return std::make_shared<Equipment>();
}
// Adapts a script callback to the three-argument form that AnimationGroup reports with. The lambda
// holds f by reference, and f is a parameter that dies when this function returns, so the adapter
// counts on AfterPlay making its call before it returns.
void GroupAfterPlay(AnimationGroup& g, std::function<void(bool, bool, std::string)> f) {
    g.AfterPlay([&f](bool n, bool s, const std::string& a) {
        // Calling an empty std::function throws std::bad_function_call, so an empty callback is
        // skipped and the play result is simply not reported. The string is copied here, because f
        // takes it by value.
        if (f) f(n, s, a);
    });
}
// Follows the same pattern as GroupAfterPlay, including the borrowed f: the lambda must have run
// by the time SwitchIn returns.
void EquipSwitchIn(Equipment& e, std::function<void(bool, bool, std::string)> f) {
    e.SwitchIn([&f](bool n, bool s, const std::string& a) {
        if (f) f(n, s, a);
    });
}
// Mirror of EquipSwitchIn. The two flags and the string pass through in the order SwitchOut
// supplies them, so a script can use one handler for both directions.
void EquipSwitchOut(Equipment& e, std::function<void(bool, bool, std::string)> f) {
    e.SwitchOut([&f](bool n, bool s, const std::string& a) {
        if (f) f(n, s, a);
    });
}
// This callback carries no arguments, so no adapting lambda is needed. It is handed on as it is,
// which leaves the treatment of an empty one to SwitchAim.
void EquipSwitchAim(Equipment& e, std::function<void()> f) {
    e.SwitchAim(f);
}
WeaponComponent* EquipWeapon(const Equipment& e) {
    return e.GetWeaponComponent();
}
// Unwraps the member to a raw pointer, so a script that keeps the result holds no share in the
// animator's lifetime. EquipObject does the same for the weapon object.
engine::Animator* EquipAnimator(const Equipment& e) {
    return e.Animator.get();
}
engine::GameObject* EquipObject(const Equipment& e) {
    return e.WeaponObject.get();
}

// Bound below without a setter, as is AnimLast, so scripts can read which equipment is current but
// cannot assign it through the property.
EquipmentPtr AnimCurrent(const FPSAnimatorComponent& a) {
    return a.CurrentEquipment;
}
EquipmentPtr AnimLast(const FPSAnimatorComponent& a) {
    return a.LastEquipment;
}
EquipmentPtr RobotCurrent(const RobotAnimatorComponent& a) {
    return a.currentEquipment_;
}
// Gives the binding a concrete std::function parameter to convert a Lua function into. The
// callback is moved on, not copied, and the int32_t from OnSwitch goes back to the script
// unchanged. The three wrappers below work alike but return a bool.
int32_t SwitchWith(FPSAnimatorComponent& a, int32_t index, std::function<void()> cb) {
    return a.OnSwitch(index, std::move(cb));
}
bool ReloadWith(FPSAnimatorComponent& a, std::function<void()> cb) {
    return a.OnReload(std::move(cb));
}
bool AimWith(FPSAnimatorComponent& a, std::function<void()> cb) {
    return a.OnAimMode(std::move(cb));
}
bool Aim1With(FPSAnimatorComponent& a, std::function<void()> cb) {
    return a.OnAimMode_1(std::move(cb));
}
// Forms a read-write property together with SetAimModeOf. The setter stores the value directly,
// with no check and no further call, so assigning the mode from a script does nothing beyond
// changing the member.
EM_AIM_MODE AimModeOf(const FPSAnimatorComponent& a) {
    return a.CurrentAimMode;
}
void SetAimModeOf(FPSAnimatorComponent& a, EM_AIM_MODE m) {
    a.CurrentAimMode = m;
}
EM_RUN_STATE RunModeOf(const FPSAnimatorComponent& a) {
    return a.CurrentRunMode;
}
// Like SetAimModeOf, a plain store: whatever else should follow a change of run mode has to be
// started separately.
void SetRunModeOf(FPSAnimatorComponent& a, EM_RUN_STATE m) {
    a.CurrentRunMode = m;
}

EM_ACT_STATE ActStateOf(const PlayerComponent& p) {
    return p.CurrentActionState;
}
EM_ACT_STATE LastActStateOf(const PlayerComponent& p) {
    return p.LastActionState;
}
// PlayerComponent and FPSAnimatorComponent both publish a CurrentAimMode. The player's has this
// getter alone and is read-only, while the animator's can also be written, and the two are
// separate members.
EM_AIM_MODE PlayerAimOf(const PlayerComponent& p) {
    return p.CurrentAimMode;
}
// Returns the address of a machine stored inside the player, not a copy, so calls through it act
// on the live machine. The pointer dies with the PlayerComponent; the same goes for FireMachine.
FPSFsm* ActionMachine(PlayerComponent& p) {
    return &p.actionStateMachine_;
}
FPSFsm* FireMachine(PlayerComponent& p) {
    return &p.fireStateMachine_;
}

// Reads the static Inst at the time of the call, so a later call sees a panel that has replaced
// the earlier one.
CSFightingPanel* PanelInst() {
    return CSFightingPanel::Inst;
}
// Yields -1 when the panel has no CtrlGun, so a script must test for that before using the result
// as an index.
int32_t PanelGun(const CSFightingPanel& p) {
    return p.CtrlGun ? p.CtrlGun->selectedIndex() : -1;
}
// Without a CtrlGun the write is dropped silently. Setting 2 on such a panel and reading the
// property back gives -1, not 2.
void SetPanelGun(CSFightingPanel& p, int32_t i) {
    if (p.CtrlGun) p.CtrlGun->set_selectedIndex(i);
}
// A missing joystick reads as 0, which a script cannot tell apart from a joystick whose
// sensitivity really is 0.
float PanelSensitivity(const CSFightingPanel& p) {
    return p.joyStick_ ? p.joyStick_->CameraSensitivity : 0;
}

std::shared_ptr<InputSystem> MakeInputSystem() {
    return std::make_shared<InputSystem>();
}

}  // namespace

}  // namespace Scripts

namespace combat {

// The helpers above sit in an unnamed namespace inside Scripts, so the using directive in the body
// is what lets their names be written without a prefix, and they can be bound from this source
// file alone.
void BindCombatAnimation(luabind::State& state) {
    using namespace Scripts;
    // The registrations below all go into this one lua_State, so a second State needs its own
    // call.
    lua_State* L = state.L();
    luabind::Class<AnimationData>(L, "Scripts.AnimationData")
        .Constructor<&MakeData>()
        .Field<&AnimationData::Name>("Name")
        .Field<&AnimationData::IsSwitch>("IsSwitch")
        .Method<&AnimationData::IsEqualAnimation>("IsEqualAnimation");
    // AfterPlay is bound to the GroupAfterPlay adapter, not to the member of the same name, so a
    // change to the member's callback signature must be carried into the adapter. IsHasNext and
    // IsPlaying are properties, which scripts read without call brackets.
    luabind::Class<AnimationGroup>(L, "Scripts.AnimationGroup")
        .Constructor<&MakeGroup>()
        .Field<&AnimationGroup::Name>("Name")
        .Field<&AnimationGroup::Priority>("Priority")
        .Method<&AnimationGroup::AddData>("AddData")
        .Method<&AnimationGroup::NextAnimation>("NextAnimation")
        .Method<&AnimationGroup::FirstAniName>("FirstAniName")
        .Method<&AnimationGroup::Reset>("Reset")
        .Method<&GroupAfterPlay>("AfterPlay")
        .Property<&AnimationGroup::IsHasNext>("IsHasNext")
        .Property<&AnimationGroup::IsPlaying>("IsPlaying");
    // Index, Name and ActionName are bound as fields, but the weapon component, animator and
    // weapon object come through getters alone and cannot be replaced from a script. The three
    // Switch methods with callbacks go through the adapters above.
    luabind::Class<Equipment>(L, "Scripts.Equipment")
        .Base<GameMain::ECS::ValueObject>()
        .Constructor<&MakeEquipment>()
        .Field<&Equipment::Index>("Index")
        .Field<&Equipment::Name>("Name")
        .Field<&Equipment::ActionName>("ActionName")
        .Property<&EquipWeapon>("WeaponComponent")
        .Property<&EquipAnimator>("Animator")
        .Property<&EquipObject>("WeaponObject")
        .Method<&Equipment::AddAniData>("AddAniData")
        .Method<&Equipment::SetParent>("SetParent")
        .Method<&Equipment::SetActive>("SetActive")
        .Method<&Equipment::SwitchAction>("SwitchAction")
        .Method<&Equipment::CrossFade>("CrossFade")
        .Method<&Equipment::PlayAnimation>("PlayAnimation")
        .Method<&Equipment::FirstAniName>("FirstAniName")
        .Method<&Equipment::PlayFirstAnimation>("PlayFirstAnimation")
        .Method<&Equipment::Shoot>("Shoot")
        .Method<&EquipSwitchIn>("SwitchIn")
        .Method<&EquipSwitchOut>("SwitchOut")
        .Method<&EquipSwitchAim>("SwitchAim")
        .Method<&Equipment::Reset>("Reset")
        .Property<&Equipment::IsPlaying>("IsPlaying");
    // The C++ type lives in combat, yet its script name carries the Scripts prefix like the
    // others. It adds no members of its own here, so scripts get what engine::Component offers.
    luabind::Class<combat::GunGroups>(L, "Scripts.GunGroups").Base<engine::Component>();

    // A Property with two functions takes the getter first and the setter second. Writes to
    // GunObject and IsDead therefore run SetGunObject and SetIsDead, whereas the fields, such as
    // IsReloading, are bound straight to the data and run no component code.
    luabind::Class<FPSAnimatorComponent>(L, "Scripts.FPSAnimatorComponent")
        .Base<EntityComponent>()
        .Property<&FPSAnimatorComponent::GunObject, &FPSAnimatorComponent::SetGunObject>("GunObject")
        .Property<&FPSAnimatorComponent::IsDead, &FPSAnimatorComponent::SetIsDead>("IsDead")
        .Field<&FPSAnimatorComponent::ForceDirection>("ForceDirection")
        .Property<&AnimCurrent>("CurrentEquipment")
        .Property<&AnimLast>("LastEquipment")
        .Property<&AimModeOf, &SetAimModeOf>("CurrentAimMode")
        .Property<&RunModeOf, &SetRunModeOf>("CurrentRunMode")
        .Field<&FPSAnimatorComponent::IsSwitching>("IsSwitching")
        .Field<&FPSAnimatorComponent::IsReloading>("IsReloading")
        .Field<&FPSAnimatorComponent::IsAiming>("IsAiming")
        .Field<&FPSAnimatorComponent::dieTime_>("_DieTime")
        .Field<&FPSAnimatorComponent::VarCurUsingEuipmentID>("VarCurUsingEuipmentID")
        .Property<&FPSAnimatorComponent::EquipmentCount>("EquipmentCount")
        .Method<&FPSAnimatorComponent::CrossFade>("CrossFade")
        .Method<&FPSAnimatorComponent::GetAniNameByIndex>("GetAniNameByIndex")
        .Method<&FPSAnimatorComponent::GetAimCameraTransform>("GetAimCameraTransform")
        .Method<&FPSAnimatorComponent::OnAddEquipment>("OnAddEquipment")
        .Method<&FPSAnimatorComponent::OnPlayerDie>("OnPlayerDie")
        .Method<&FPSAnimatorComponent::OnIdle>("OnIdle")
        .Method<&FPSAnimatorComponent::OnMove>("OnMove")
        .Method<&FPSAnimatorComponent::OnFire>("OnFire")
        .Method<&ReloadWith>("OnReload")
        .Method<&SwitchWith>("OnSwitch")
        .Method<&AimWith>("OnAimMode")
        .Method<&Aim1With>("OnAimMode_1")
        .Method<&FPSAnimatorComponent::OnAniPlayActionCallBack>("OnAniPlayActionCallBack");
    // Members with a trailing underscore in C++ get a leading one in Lua: dieTime_ becomes
    // _DieTime and roleObject_ becomes _RoleObject. Renaming the C++ member leaves scripts working
    // as long as the string stays.
    luabind::Class<RobotAnimatorComponent>(L, "Scripts.RobotAnimatorComponent")
        .Base<EntityComponent>()
        .Property<&RobotAnimatorComponent::GunObject, &RobotAnimatorComponent::SetGunObject>("GunObject")
        .Property<&RobotAnimatorComponent::IsDead, &RobotAnimatorComponent::SetIsDead>("IsDead")
        .Property<&RobotAnimatorComponent::CurAnimator>("CurAnimator")
        .Field<&RobotAnimatorComponent::ForceDirection>("ForceDirection")
        .Field<&RobotAnimatorComponent::RebornInterval>("RebornInterval")
        .Field<&RobotAnimatorComponent::dieTime_>("_DieTime")
        .Field<&RobotAnimatorComponent::FulcrumObject>("FulcrumObject")
        .Field<&RobotAnimatorComponent::roleObject_>("_RoleObject")
        .Property<&RobotCurrent>("_CurrentEquipment")
        .Method<&RobotAnimatorComponent::CrossFade>("CrossFade")
        .Method<&RobotAnimatorComponent::AddEquipment>("AddEquipment")
        .Method<&RobotAnimatorComponent::GetAniNameByIndex>("GetAniNameByIndex")
        .Method<&RobotAnimatorComponent::SwitchEquipment>("SwitchEquipment");
    luabind::Class<FPSDeadBodyComponent>(L, "Scripts.FPSDeadBodyComponent")
        .Base<EntityComponent>()
        .Property<&FPSDeadBodyComponent::IsDead, &FPSDeadBodyComponent::SetIsDead>("IsDead")
        .Field<&FPSDeadBodyComponent::ForceDirection>("ForceDirection");

    // The movement settings are bound directly to the data, so no setter checks or clamps what a
    // script writes. UpdateMovement is published as _Update, and a search for the Lua name will
    // not find the C++ method.
    luabind::Class<FPSInputComponent>(L, "Scripts.FPSInputComponent")
        .Base<EntityComponent>()
        .Field<&FPSInputComponent::SpeedRate>("SpeedRate")
        .Field<&FPSInputComponent::moveSpeed>("moveSpeed")
        .Field<&FPSInputComponent::rotSpeed>("rotSpeed")
        .Field<&FPSInputComponent::jumpSpeed>("jumpSpeed")
        .Field<&FPSInputComponent::gravity>("gravity")
        .Field<&FPSInputComponent::terminalVelocity>("terminalVelocity")
        .Field<&FPSInputComponent::DefaultFallDownSpeed>("DefaultFallDownSpeed")
        .Field<&FPSInputComponent::pushForce>("pushForce")
        .Field<&FPSInputComponent::_vertSpeed>("_vertSpeed")
        .Field<&FPSInputComponent::Direction>("Direction")
        .Field<&FPSInputComponent::IsJump>("IsJump")
        .Field<&FPSInputComponent::IsHitGround>("IsHitGround")
        .Field<&FPSInputComponent::IsCrouch>("IsCrouch")
        .Method<&FPSInputComponent::UpdateMovement>("_Update");
    // Writes to axes pass through SetAxesValue, while the limits, sensitivities and angles are
    // plain fields. LookAt appears in Lua as _LookAt.
    luabind::Class<MouseLookComponent>(L, "Scripts.MouseLookComponent")
        .Base<EntityComponent>()
        .Property<&MouseLookComponent::AxesValue, &MouseLookComponent::SetAxesValue>("axes")
        .Field<&MouseLookComponent::sensitivityHor>("sensitivityHor")
        .Field<&MouseLookComponent::sensitivityVert>("sensitivityVert")
        .Field<&MouseLookComponent::minimumVert>("minimumVert")
        .Field<&MouseLookComponent::maximumVert>("maximumVert")
        .Field<&MouseLookComponent::_rotationX>("_rotationX")
        .Field<&MouseLookComponent::Angle>("Angle")
        .Method<&MouseLookComponent::LookAt>("_LookAt");
    luabind::Constants(L, "Scripts.RotationAxes")
        .Value("MouseXAndY", RotationAxes::MouseXAndY)
        .Value("MouseX", RotationAxes::MouseX)
        .Value("MouseY", RotationAxes::MouseY);
    luabind::Class<InputSystem>(L, "Scripts.InputSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeInputSystem>()
        .Field<&InputSystem::group_>("_Group");
    // The action states, the aim mode and both machines are read-only here. Scripts influence them
    // by calling into the machines, not by assigning the properties.
    luabind::Class<PlayerComponent>(L, "Scripts.PlayerComponent")
        .Base<EntityComponent>()
        .Property<&ActStateOf>("CurrentActionState")
        .Property<&LastActStateOf>("LastActionState")
        .Property<&PlayerAimOf>("CurrentAimMode")
        .Property<&ActionMachine>("_ActionStateMachine")
        .Property<&FireMachine>("_FireStateMachine")
        .Field<&PlayerComponent::RebornInterval>("RebornInterval")
        .Field<&PlayerComponent::SwitchSelectedIndex>("SwitchSelectedIndex")
        .Field<&PlayerComponent::isReloading_>("_IsReloading")
        .Field<&PlayerComponent::fieldOfView_>("_FieldOfView")
        .Field<&PlayerComponent::cameraPos_>("_CameraPos");
    // Inst is a static property, read from the class and not from a panel object. SelectedGun and
    // CameraSensitivity hide the null checks on the controls behind them, and the HitPlays and
    // HurtPlays members themselves cannot be reassigned.
    luabind::Class<CSFightingPanel>(L, "Scripts.CSFightingPanel")
        .Base<EntityComponent>()
        .StaticProperty<&PanelInst>("Inst")
        .Property<&CSFightingPanel::IsDifficult>("IsDifficult")
        .Property<&PanelGun, &SetPanelGun>("SelectedGun")
        .Property<&PanelSensitivity>("CameraSensitivity")
        .Field<&CSFightingPanel::cameraSensitivityProgress_>("_CameraSensitivityProgress")
        .Field<&CSFightingPanel::CurUsingEquipmentID>("CurUsingEquipmentID")
        .ReadOnlyField<&CSFightingPanel::HitPlays>("HitPlays")
        .ReadOnlyField<&CSFightingPanel::HurtPlays>("HurtPlays");
    // The path repeats the C++ spelling EquiptmentType, and scripts have to use exactly that
    // spelling to find these values.
    luabind::Constants(L, "Scripts.CSFightingPanel.EquiptmentType")
        .Value("Rifle", CSFightingPanel::EquiptmentType::Rifle)
        .Value("HandGun", CSFightingPanel::EquiptmentType::HandGun);
}

}  // namespace combat
