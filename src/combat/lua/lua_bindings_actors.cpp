// The vocabulary, the stack machine, camps, health, bodies, weapons and firing.
#include "combat/body_components.h"
#include "combat/camp.h"
#include "combat/combat_vocab.h"
#include "combat/fire_components.h"
#include "combat/health_component.h"
#include "combat/lua/lua_bindings.h"
#include "combat/lua/lua_bindings_support.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "combat/weapon_visuals.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/line_renderer.h"
#include "engine/navigation.h"
#include "engine/transform.h"

namespace Scripts {
namespace {

using GameMain::ECS::EcsSystem;
using GameMain::ECS::EntityComponent;

// Copies the C++ constants into Lua tables under their own names, so scripts needn't repeat the
// values. The lists are kept by hand: a constant added to the C++ vocabulary has to be added here
// too before this function offers it to scripts.
void BindVocabulary(lua_State* L) {
// #n makes the Lua key and cls::n the value: N(GCP, WinScore) becomes .Value("WinScore",
// GCP::WinScore). The expansion begins with a dot, so the uses chain on the Constants object and
// only the last one takes a semicolon.
#define N(cls, n) .Value(#n, cls::n)
    luabind::Constants(L, "Scripts.EEVT") N(EEVT, OnRoleAniIdle) N(EEVT, OnRoleAniRun)
        N(EEVT, OnRoleAniOpenbox) N(EEVT, OnRoleAniGet) N(EEVT, OnRoleAniHuanhu) N(EEVT, OnRoleAniJingxia)
            N(EEVT, OnAniIdle) N(EEVT, OnAniWalk) N(EEVT, OnAniAttack) N(EEVT, OnAniRun)
                N(EEVT, OnAniPlayActionCallBack) N(EEVT, OnBodyChanged) N(EEVT, OnTransformChanged)
                    N(EEVT, OnWeaponChanged) N(EEVT, OnReload) N(EEVT, OnAim) N(EEVT, OnRefreshHealthProgress)
                        N(EEVT, OnAttachCapsuleCollider) N(EEVT, OnCeaseFire) N(EEVT, OnCrossFade)
                            N(EEVT, OnReloadFinished) N(EEVT, OnAddEquipment) N(EEVT, OnSwitchEquipment)
                                N(EEVT, OnIdle) N(EEVT, OnNpcDie) N(EEVT, OnPlayerDie) N(EEVT, OnFire)
                                    N(EEVT, OnReBorn) N(EEVT, OnAfterDead);
    luabind::Constants(L, "Scripts.EP") N(EP, Transform) N(EP, CurrentEquipment) N(EP, FireComponent)
        N(EP, CameraSensitivityProgress) N(EP, IsDifficult) N(EP, CurUsingEuipmentID) N(EP, DefeatCounter)
            N(EP, IsShoot) N(EP, IsBeHurt) N(EP, CurBulletCounterBig) N(EP, MaxBulletCounterBig)
                N(EP, CurBulletCounterSmall) N(EP, MaxBulletCounterSmall) N(EP, CurrentHealthProgress);
    luabind::Constants(L, "Scripts.GCE") N(GCE, Temp) N(GCE, RobotDie) N(GCE, Event_OnRoleAniOpenbox)
        N(GCE, Event_OnBoxAniOpen) N(GCE, Event_OnCarEnter);
    luabind::Constants(L, "Scripts.GCP") N(GCP, PlayerSceneObject) N(GCP, IsShootTarget) N(GCP, IsPlayerHurt)
        N(GCP, PlayerDefeatCounter) N(GCP, BlueDeadCounter) N(GCP, RedDeadCounter) N(GCP, RobotCount)
            N(GCP, WinScore) N(GCP, BornTime) N(GCP, Diffcult) N(GCP, PowerSlider);
    // The macro serves an enumeration as well, since cls::n names an enumerator in the same way.
    luabind::Constants(L, "Scripts.EM_GAME_STATE") N(EM_GAME_STATE, OnInit) N(EM_GAME_STATE, OnPreload)
        N(EM_GAME_STATE, OnStart) N(EM_GAME_STATE, OnPause) N(EM_GAME_STATE, OnResult);
#undef N
    // N is gone from here on, so key and enumerator are written out separately and must be kept
    // equal by hand.
    luabind::Constants(L, "Scripts.EM_ACT_STATE")
        .Value("None", EM_ACT_STATE::None)
        .Value("Idle", EM_ACT_STATE::Idle)
        .Value("Jump", EM_ACT_STATE::Jump)
        .Value("Run", EM_ACT_STATE::Run)
        .Value("Fire", EM_ACT_STATE::Fire)
        .Value("Reload", EM_ACT_STATE::Reload)
        .Value("Switch", EM_ACT_STATE::Switch)
        .Value("Die", EM_ACT_STATE::Die);
    luabind::Constants(L, "Scripts.EM_AIM_MODE")
        .Value("Normal", EM_AIM_MODE::Normal)
        .Value("Aim_1", EM_AIM_MODE::Aim_1);
    luabind::Constants(L, "Scripts.EM_RUN_STATE")
        .Value("Walk", EM_RUN_STATE::Walk)
        .Value("Run", EM_RUN_STATE::Run);
    luabind::Constants(L, "Scripts.EM_GUN_TYPE")
        .Value("RifleGun", EM_GUN_TYPE::RifleGun)
        .Value("HandGun", EM_GUN_TYPE::HandGun);
}

// ---- FPSFsm ------------------------------------------------------------------------------------------

std::shared_ptr<FPSFsm> MakeFsm() {
    return std::make_shared<FPSFsm>();
}
// A script state becomes a StateHandler on its way in, here and in the two functions below. If the
// conversion yields different handler objects for the same function, they still match through an
// equal identity key. A script should therefore push and ask with the same function value, not
// with a closure created anew.
void FsmPush(FPSFsm& f, ScriptState s) {
    f.PushState(StateOfScript(s));
}
bool FsmIsIn(const FPSFsm& f, ScriptState s) {
    return f.IsInState(StateOfScript(s));
}
void FsmCheckRun(FPSFsm& f, ScriptState s, engine::GameObject* go) {
    f.CheckStateRun(StateOfScript(s), go);
}
// The script gets a flag and not the handler. On an empty stack the answer is false and PopState
// writes its error line.
bool FsmPop(FPSFsm& f) {
    return f.PopState() != nullptr;
}
// Asks without logging whether there is a current state, so a script can check before it calls
// PopState.
bool FsmHasState(const FPSFsm& f) {
    return f.PeekState() != nullptr;
}

// ---- values ------------------------------------------------------------------------------------------

engine::Object* TargetOf(const combat::ObjectValue& v) {
    // The reference is resolved at each read of the property, so the script sees the present
    // target and not a stored copy.
    return v.target.get();
}
GameMain::ECS::Value ObjectValueOf(engine::Object* o) {
    return combat::MakeObjectValue(o);
}

// One factory for the systems that need no arguments. It only constructs the object: Initialize
// isn't called here and remains a separate step. Each MakeSystem<S> is a function of its own,
// which lets Constructor take its address as a template argument.
template <class S>
std::shared_ptr<S> MakeSystem() {
    return std::make_shared<S>();
}

// Both pointers come in by value and are moved on, which avoids one more change of the reference
// counts. The accessors below have to lock system_ and context_, so the factory doesn't keep
// either of them alive; some other owner must.
std::shared_ptr<PlayerFactory> MakePlayerFactory(std::shared_ptr<EcsSystem> s, GameMain::ECS::ContextPtr c) {
    return std::make_shared<PlayerFactory>(std::move(s), std::move(c));
}
std::shared_ptr<RobotFactory> MakeRobotFactory(std::shared_ptr<EcsSystem> s, GameMain::ECS::ContextPtr c) {
    return std::make_shared<RobotFactory>(std::move(s), std::move(c));
}
// Null once the system is gone. As long as it exists, the returned shared_ptr keeps it alive for
// as long as the caller holds it.
std::shared_ptr<EcsSystem> PlayerFactorySystem(const PlayerFactory& f) {
    return f.system_.lock();
}
std::shared_ptr<EcsSystem> RobotFactorySystem(const RobotFactory& f) {
    return f.system_.lock();
}
GameMain::ECS::ContextPtr PlayerFactoryContext(const PlayerFactory& f) {
    return f.context_.lock();
}

// Worked out from CurrentHP and MaxHP at each read, so it is right even after Relive, which
// doesn't refresh the published variable.
int32_t HealthProgress(const HealthComponent& h) {
    return h.CurrentHealthProgress();
}
bool HealthAlive(const HealthComponent& h) {
    return h.IsAlive();
}
engine::GameObject* HealthAttacker(const HealthComponent& h) {
    return h.Attacker.get();
}
// Neither Relive nor ReBorn clears the killer, so it may belong to an earlier death; whether the
// actor is dead now is answered by IsAlive.
engine::GameObject* HealthKiller(const HealthComponent& h) {
    return h.Killer.get();
}

// This getter and the setter below form one read-write property. They pass the enumeration itself,
// whose values scripts find in Scripts.EM_GUN_TYPE, and the setter stores what it gets without a
// check.
EM_GUN_TYPE GunTypeOf(const WeaponComponent& w) {
    return w.GunType;
}
void SetGunTypeOf(WeaponComponent& w, EM_GUN_TYPE t) {
    w.GunType = t;
}
EquipmentPtr FireEquipment(const FireComponent& f) {
    return f.currentEquipment_;
}
WeaponComponent* RobotWeapon(const RobotFireComponent& f) {
    return f.Weapon();
}
HealthComponent* RobotFollow(const RobotFireComponent& f) {
    return f.FollowComponent.get();
}
// Together with RobotFollow this hides the reference wrapper, so a script reads and assigns a
// plain HealthComponent.
void SetRobotFollow(RobotFireComponent& f, HealthComponent* h) {
    f.FollowComponent = h;
}

}  // namespace

}  // namespace Scripts

namespace combat {

// Binds the classes with each base ahead of the classes that name it: FireComponent must stay
// above FPSFireComponent and RobotFireComponent. The member pointers are template arguments, so a
// renamed C++ member stops the build, while a changed string compiles and breaks the scripts that
// use the old name.
void BindCombatActors(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
    BindVocabulary(L);

    // Update, ClearState and Count are bound directly. The functions that take a state go through
    // the helpers above, because a script function must first become a StateHandler. HasState
    // stands in for PeekState, so no handler is passed back to Lua.
    luabind::Class<FPSFsm>(L, "Scripts.FPSFsm")
        .Constructor<&MakeFsm>()
        .Method<&FPSFsm::Update>("Update")
        .Method<&FsmCheckRun>("CheckStateRun")
        .Method<&FsmIsIn>("IsInState")
        .Method<&FsmHasState>("HasState")
        .Method<&FsmPush>("PushState")
        .Method<&FsmPop>("PopState")
        .Method<&FPSFsm::ClearState>("ClearState")
        .Property<&FPSFsm::Count>("Count");

    // No constructor is bound: a script wraps an object with Of, which returns it as a Value.
    // Target has no setter, so the wrapped object can't be exchanged through it.
    luabind::Class<combat::ObjectValue>(L, "Scripts.ObjectValue")
        .Base<GameMain::ECS::ValueObject>()
        .Property<&TargetOf>("Target")
        .StaticMethod<&ObjectValueOf>("Of");

    // HealthComponent has a CampType field of its own, which it settles in Load and uses for
    // effects and counters. Writing this one doesn't write that one.
    luabind::Class<CampComponent>(L, "Scripts.CampComponent")
        .Base<EntityComponent>()
        .Field<&CampComponent::CampType>("CampType");
    // Only the base is named here, so a script can refer to the type and use what EntityComponent
    // offers, but finds no members of its own.
    luabind::Class<HumanComponent>(L, "Scripts.HumanComponent").Base<EntityComponent>();
    // Members with a trailing underscore in C++ get a leading one and a capital in Lua, here
    // campGroup_ as _CampGroup and further down timer_ as _Timer.
    luabind::Class<CampSystem>(L, "Scripts.CampSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<CampSystem>>()
        .Field<&CampSystem::campGroup_>("_CampGroup");
    // No base and no constructor: the class serves as a table for one static function.
    luabind::Class<EntityCreator>(L, "Scripts.EntityCreator")
        .StaticMethod<&EntityCreator::CreateRedRobot>("CreateRedRobot");
    // Scripts pass the system first and the context second. Both properties have getters only and
    // give null after the object behind them is gone.
    luabind::Class<PlayerFactory>(L, "Scripts.PlayerFactory")
        .Constructor<&MakePlayerFactory>()
        .Property<&PlayerFactorySystem>("_System")
        .Property<&PlayerFactoryContext>("_Context");
    // Unlike the PlayerFactory, this one binds context_ itself as a field, without a lock in
    // between, so the type of that member must be one the binding layer can convert.
    luabind::Class<RobotFactory>(L, "Scripts.RobotFactory")
        .Constructor<&MakeRobotFactory>()
        .Property<&RobotFactorySystem>("_System")
        .Field<&RobotFactory::context_>("_Context");

    // The fields bypass the rules in TakeDamage and Load. A script that sets CurrentHP to 0
    // records no killer, raises no death counter and leaves the published progress as it was, and
    // a new MaxHP doesn't clamp CurrentHP. Damage should go through TakeDamage, whose result tells
    // whether it was applied. ReBorn isn't in this list; the component attaches it to the OnReBorn
    // event, while Relive refills the points and leaves the actor where it is.
    luabind::Class<HealthComponent>(L, "Scripts.HealthComponent")
        .Base<EntityComponent>()
        .Field<&HealthComponent::CurrentHP>("CurrentHP")
        .Field<&HealthComponent::MaxHP>("MaxHP")
        .Field<&HealthComponent::DamageDirection>("DamageDirection")
        .Field<&HealthComponent::CampType>("CampType")
        .Field<&HealthComponent::BornPos>("BornPos")
        .Field<&HealthComponent::IsPlayer>("IsPlayer")
        .Field<&HealthComponent::shouji_hong_ef>("shouji_hong_ef")
        .Field<&HealthComponent::shouji_lan_ef>("shouji_lan_ef")
        .Property<&HealthAttacker>("Attacker")
        .Property<&HealthKiller>("Killer")
        .Property<&HealthProgress>("CurrentHealthProgress")
        .Property<&HealthAlive>("IsAlive")
        .Method<&HealthComponent::TakeDamage>("TakeDamage")
        .Method<&HealthComponent::Relive>("Relive");
    // MeshAgent comes from a getter and has no setter, while the three fields can be assigned.
    luabind::Class<TransformComponent>(L, "Scripts.TransformComponent")
        .Base<EntityComponent>()
        .Field<&TransformComponent::Transform>("Transform")
        .Field<&TransformComponent::Velocity>("Velocity")
        .Field<&TransformComponent::MaxSpeed>("MaxSpeed")
        .Property<&TransformComponent::MeshAgent>("MeshAgent");
    luabind::Class<BodyComponent>(L, "Scripts.BodyComponent").Base<EntityComponent>();
    luabind::Class<ColliderCapsuleComponent>(L, "Scripts.ColliderCapsuleComponent")
        .Base<EntityComponent>()
        .Field<&ColliderCapsuleComponent::CapsuleCollider>("CapsuleCollider");
    luabind::Class<CameraComponent>(L, "Scripts.CameraComponent")
        .Base<EntityComponent>()
        .Field<&CameraComponent::FPSCamera>("FPSCamera");
    // The six types from here to HudComponent add no members of their own. They are still needed
    // as names, so that scripts can refer to these component types; each string has to equal the
    // name the component type carries.
    luabind::Class<CollisionComponent>(L, "Scripts.CollisionComponent").Base<EntityComponent>();
    luabind::Class<TriggerComponent>(L, "Scripts.TriggerComponent").Base<EntityComponent>();
    luabind::Class<ColliderBodyComponent>(L, "Scripts.ColliderBodyComponent").Base<EntityComponent>();
    luabind::Class<DestroyComponent>(L, "Scripts.DestroyComponent").Base<EntityComponent>();
    luabind::Class<TerrainComponent>(L, "Scripts.TerrainComponent").Base<EntityComponent>();
    luabind::Class<HudComponent>(L, "Scripts.HudComponent").Base<EntityComponent>();
    // The systems from here on are created by scripts without arguments and held by shared_ptr, so
    // an owner on either side can keep one alive.
    luabind::Class<HealthSystem>(L, "Scripts.HealthSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<HealthSystem>>();
    luabind::Class<CollisionSystem>(L, "Scripts.CollisionSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<CollisionSystem>>();
    luabind::Class<DestroySystem>(L, "Scripts.DestroySystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<DestroySystem>>();
    luabind::Class<CameraSystem>(L, "Scripts.CameraSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<CameraSystem>>();
    luabind::Class<SensorSystem>(L, "Scripts.SensorSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<SensorSystem>>();
    luabind::Class<MovementSystem>(L, "Scripts.MovementSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<MovementSystem>>()
        .Field<&MovementSystem::group_>("_Group");

    // The ammunition fields can be set one by one, but such a write runs none of the logic in
    // Reload, ResetBullet or ConsumeAmmo. GunType is the one member here that goes through a
    // getter and setter pair.
    luabind::Class<WeaponComponent>(L, "Scripts.WeaponComponent")
        .Base<EntityComponent>()
        .Property<&GunTypeOf, &SetGunTypeOf>("GunType")
        .Field<&WeaponComponent::ShootingAudio>("ShootingAudio")
        .Field<&WeaponComponent::ReloadAudio>("ReloadAudio")
        .Field<&WeaponComponent::DEFAULT_MAX_BULLET>("DEFAULT_MAX_BULLET")
        .Field<&WeaponComponent::BULLET_SIZE>("BULLET_SIZE")
        .Field<&WeaponComponent::MaxBullets>("MaxBullets")
        .Field<&WeaponComponent::CurrentBullets>("CurrentBullets")
        .Field<&WeaponComponent::Grade>("Grade")
        .Field<&WeaponComponent::FireDamage>("FireDamage")
        .Field<&WeaponComponent::FireInterval>("FireInterval")
        .Field<&WeaponComponent::IsOnlyOneEachTime>("IsOnlyOneEachTime")
        .Field<&WeaponComponent::FireRange>("FireRange")
        .Field<&WeaponComponent::AmmoSpeed>("AmmoSpeed")
        .Field<&WeaponComponent::BullseyeRadius>("BullseyeRadius")
        .Field<&WeaponComponent::FieldOfView>("FieldOfView")
        .Field<&WeaponComponent::isRobot_>("_IsRobot")
        .Method<&WeaponComponent::Reload>("Reload")
        .Method<&WeaponComponent::ResetBullet>("ResetBullet")
        .Method<&WeaponComponent::IsHasAmmo>("IsHasAmmo")
        .Method<&WeaponComponent::ConsumeAmmo>("ConsumeAmmo");
    // The equipment can be read but not replaced from a script, as there is no setter. The two
    // classes below inherit the property through their base.
    luabind::Class<FireComponent>(L, "Scripts.FireComponent")
        .Base<EntityComponent>()
        .Property<&FireEquipment>("_CurrentEquipment");
    // IsEnabled and IsFire are assigned through setters, so a write from a script runs C++ code,
    // whereas fields such as GunForce or _Timer are just stored. _IsContinuous is answered by a
    // getter and can't be assigned. ShotCount and HitCount are read-only, which leaves the
    // counting to the C++ side.
    luabind::Class<FPSFireComponent>(L, "Scripts.FPSFireComponent")
        .Base<FireComponent>()
        .Property<&FPSFireComponent::IsEnabled, &FPSFireComponent::SetIsEnabled>("IsEnabled")
        .Property<&FPSFireComponent::IsFire, &FPSFireComponent::SetIsFire>("IsFire")
        .Property<&FPSFireComponent::IsContinuous>("_IsContinuous")
        .Method<&FPSFireComponent::Shoot>("Shoot")
        .Field<&FPSFireComponent::timer_>("_Timer")
        .Field<&FPSFireComponent::continuousTimer_>("_ContinuousTimer")
        .Field<&FPSFireComponent::isOneShoot_>("_IsOneShoot")
        .Field<&FPSFireComponent::ViewCamera>("ViewCamera")
        .Field<&FPSFireComponent::ViewCameraDefaultPos>("ViewCameraDefaultPos")
        .Field<&FPSFireComponent::ViewCameraDefaultRotation>("ViewCameraDefaultRotation")
        .Field<&FPSFireComponent::DefaultFieldOfView>("DefaultFieldOfView")
        .Field<&FPSFireComponent::CrossHair>("CrossHair")
        .Field<&FPSFireComponent::screenPos_>("_ScreenPos")
        .Field<&FPSFireComponent::campType_>("_CampType")
        .Field<&FPSFireComponent::GunForce>("GunForce")
        .Field<&FPSFireComponent::curContinuousIndex_>("_CurContinuousIndex")
        .ReadOnlyField<&FPSFireComponent::ShotCount>("ShotCount")
        .ReadOnlyField<&FPSFireComponent::HitCount>("HitCount");
    // IsFire is a plain field here, although FPSFireComponent has a setter behind the same name,
    // so code that handles both shouldn't expect the same effect from an assignment. Weapon is
    // read-only and hands out a pointer; IsHasWeapon lets a script ask before it uses it.
    luabind::Class<RobotFireComponent>(L, "Scripts.RobotFireComponent")
        .Base<FireComponent>()
        .Field<&RobotFireComponent::timer_>("_Timer")
        .Field<&RobotFireComponent::BulletCounter>("BulletCounter")
        .Field<&RobotFireComponent::TotalBullets>("TotalBullets")
        .Field<&RobotFireComponent::IsFire>("IsFire")
        .Field<&RobotFireComponent::IsFireRandom>("IsFireRandom")
        .Field<&RobotFireComponent::CampType>("CampType")
        .Field<&RobotFireComponent::AimSpread>("AimSpread")
        .Property<&RobotFollow, &SetRobotFollow>("FollowComponent")
        .Property<&RobotFireComponent::IsHasWeapon>("IsHasWeapon")
        .Property<&RobotWeapon>("Weapon")
        .ReadOnlyField<&RobotFireComponent::ShotCount>("ShotCount")
        .ReadOnlyField<&RobotFireComponent::HitCount>("HitCount");
    // The two variables and the group are bound as the members themselves, so assigning one from a
    // script changes what the system holds.
    luabind::Class<WeaponSystem>(L, "Scripts.WeaponSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeSystem<WeaponSystem>>()
        .Field<&WeaponSystem::VarIsShootTarget>("VarIsShootTarget")
        .Field<&WeaponSystem::VarIsPlayerHurt>("VarIsPlayerHurt")
        .Field<&WeaponSystem::weaponGroup_>("_WeaponGroup");
    // Derives from engine::Component directly, so the members of EntityComponent aren't available
    // on it. The same goes for CrossHairBehaviour and HitTargetBehaviour below.
    luabind::Class<AmmoBehaviour>(L, "Scripts.AmmoBehaviour")
        .Base<engine::Component>()
        .Field<&AmmoBehaviour::Direction>("Direction")
        .Field<&AmmoBehaviour::Speed>("Speed")
        .Field<&AmmoBehaviour::LifeTime>("LifeTime")
        .Field<&AmmoBehaviour::StartPos>("StartPos")
        .Field<&AmmoBehaviour::EndPos>("EndPos")
        .Field<&AmmoBehaviour::FireRange>("FireRange");
    // The press state is given by a method call, while the scales and speeds are plain fields that
    // a script may tune.
    luabind::Class<CrossHairBehaviour>(L, "Scripts.CrossHairBehaviour")
        .Base<engine::Component>()
        .Field<&CrossHairBehaviour::MaxScale>("MaxScale")
        .Field<&CrossHairBehaviour::ToMinimumSpeed>("ToMinimumSpeed")
        .Field<&CrossHairBehaviour::ToMaximumSpeed>("ToMaximumSpeed")
        .Field<&CrossHairBehaviour::CurrentScaleRate>("CurrentScaleRate")
        .Field<&CrossHairBehaviour::defaultScale_>("_DefaultScale")
        .Field<&CrossHairBehaviour::defaultSize_>("_DefaultSize")
        .Method<&CrossHairBehaviour::SetIsPressed>("SetIsPressed");
    // As with EntityCreator, there is nothing to construct: CreateOne is called on the class table
    // itself.
    luabind::Class<LineRenderCreator>(L, "Scripts.LineRenderCreator")
        .StaticMethod<&LineRenderCreator::CreateOne>("CreateOne");
    // SetIsStriking is the one way in that is bound here; the state behind it can't be read back
    // through this class.
    luabind::Class<HitTargetBehaviour>(L, "Scripts.HitTargetBehaviour")
        .Base<engine::Component>()
        .Method<&HitTargetBehaviour::SetIsStriking>("SetIsStriking");
}

}  // namespace combat
