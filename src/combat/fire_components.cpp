/*
 * Fires the guns of the player and of the bots as instant rays. Both components follow the
 * entity's current equipment and, in Update, compare a timer with the weapon's interval before
 * each shot. A shot spends ammunition, casts a ray, looks for a HealthComponent on what was hit
 * and lets TakeDamage decide whether it counts. The player's trigger comes from input or the HUD
 * and the ray from the camera; a bot is started and stopped by entity methods and aims at its
 * target.
 */
#include "combat/fire_components.h"

#include <cmath>

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "combat/weapon_visuals.h"
#include "ecs/method.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "services/sound_mgr.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

bool IsPhone() {
    auto p = engine::Application::platform();
    return p == engine::Platform::Android || p == engine::Platform::IPhone;
}

// An empty name or a missing sound manager just means a silent shot.
void PlaySound(const std::string& name) {
    if (name.empty()) return;
    if (SoundMgr* s = SoundMgr::Main()) s->PlaySound(name);
}

// The victim a shot's hit finds: the HealthComponent of the object hit or of its parents, unless the
// object carries the shooter's tag (a team mate).
HealthComponent* VictimOf(const engine::RaycastHit& hit, const std::string& shooterTag) {
    // The tag compared is that of the object hit, not of the parent that owns the health, so the
    // callers also rule out the shooter itself.
    engine::GameObject* go = hit.gameObject();
    if (!go || go->tag() == shooterTag) return nullptr;
    return go->GetComponentInParent<HealthComponent>();
}

}  // namespace

WeaponComponent* FireComponent::CurrentWeapon() const {
    return currentEquipment_ ? currentEquipment_->GetWeaponComponent() : nullptr;
}

// The listener covers later swaps, and the read after it picks up a gun the property already
// holds. A value that is no equipment leaves no current weapon, and Update then fires nothing.
void FireComponent::FollowCurrentEquipment() {
    AttatchP(EP::CurrentEquipment, Value());
    BindProperty(EP::CurrentEquipment, MakeListener([this](std::string_view, const Value&, const Value& now) {
                     currentEquipment_ = EquipmentOf(now);
                 }));
    currentEquipment_ = EquipmentOf(GetValue(EP::CurrentEquipment, Value()));
}

// ---- the player's ----------------------------------------------------------------------------------

FPSFireComponent::FPSFireComponent() {
    SetCallbacks(engine::kCallUpdate);
}

// Dropping the trigger here means that a touch held while the gun is disabled does not resume fire
// once it is enabled again.
void FPSFireComponent::SetIsEnabled(bool e) {
    isEnabled_ = e;
    if (!e) isFire_ = false;
}

void FPSFireComponent::ShowCrossHair(bool show) {
    if (CrossHair && CrossHair->gameObject()) CrossHair->gameObject()->SetActive(show);
}

void FPSFireComponent::Awake() {
    EntityComponent::Awake();
    // Taken once: the middle of the screen, (960, 540) at 1920 by 1080. The shots' camera rays go
    // through this point.
    screenPos_ = {engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0};
    FollowCurrentEquipment();
    AttachMethod(EEVT::OnPlayerDie, MakeHandler([this](const ValueList&) {
                     ShowCrossHair(false);
                     return Value();
                 }));
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ShowCrossHair(true);
                     isFire_ = false;
                     return Value();
                 }));
    if (IsHasProperty(EP::FireComponent))
        SP(EP::FireComponent, combat::MakeObjectValue(this));
    else
        AP(EP::FireComponent, combat::MakeObjectValue(this));
    // Despite the property's name this is a number: FireShot adds one to it for each shot.
    VarShootCounter = AttatchP(EP::IsShoot, Value(0));
    VarCurBulletCounterBig = AttatchP(EP::CurBulletCounterBig, Value(0));
    VarMaxBulletCounterBig = AttatchP(EP::MaxBulletCounterBig, Value(0));
    VarCurBulletCounterSmall = AttatchP(EP::CurBulletCounterSmall, Value(0));
    VarMaxBulletCounterSmall = AttatchP(EP::MaxBulletCounterSmall, Value(0));
}

void FPSFireComponent::Load() {
    // Runs after Awake and fills only what is still unset, so a camera or crosshair assigned
    // earlier is kept.
    campType_ = CampOf(gameObject(), campType_);
    // The first-person camera of the player's object, unless the scripts gave one.
    if (!ViewCamera) ViewCamera = gameObject()->GetComponentInChildren<engine::Camera>();
    if (!CrossHair) CrossHair = gameObject()->GetComponentInChildren<CrossHairBehaviour>(true);
}

void FPSFireComponent::Update() {
    if (!Property().IsRunning) return;
    // On desktop the input overrides the HUD's trigger every frame; on phones the flag stays as
    // the touch handlers left it.
    if (!IsPhone()) isFire_ = engine::Input::GetButton("Fire");
    WeaponComponent* w = CurrentWeapon();
    // Returns before the timers advance, so time spent disabled or without a weapon does not count
    // towards the next shot.
    if (!isEnabled_ || !w) return;
    if (isFire_ && timer_ >= w->FireInterval) {
        if (!w->IsOnlyOneEachTime) {
            // Time beyond the interval is dropped. With an interval of 0.1 and frames of 0.04
            // seconds the timer reads 0.04, 0.08, then 0.12, so a shot leaves every third frame.
            timer_ = 0;
            FireShot(*w);
        } else if (isOneShoot_) {
            isOneShoot_ = false;
            FireShot(*w);
        }
    } else if (!isFire_) {
        // A one-shot gun is armed again only when a frame sees the trigger released, so holding it
        // gives a single shot.
        if (w->IsOnlyOneEachTime) {
            isOneShoot_ = true;
            if (continuousTimer_ > CONTINUOUS_INTERVAL) {
                curContinuousIndex_ = 0;
                continuousTimer_ = 0;
            }
        } else {
            curContinuousIndex_ = 0;
        }
    }
    timer_ += engine::Time::deltaTime();
    continuousTimer_ += engine::Time::deltaTime();
}

void FPSFireComponent::FireShot(WeaponComponent& w) {
    // With no ammunition the shot ends here, without sound or any counter moving.
    if (!w.IsHasAmmo()) return;
    PlaySound(w.ShootingAudio);
    w.ConsumeAmmo();
    ++curContinuousIndex_;
    ++ShotCount;
    // A value that is not an Int32 restarts the count at 1.
    if (VarShootCounter)
        VarShootCounter->SetValue(Value(VarShootCounter->GetValue().kind() == ValueKind::Int32
                                            ? VarShootCounter->GetValue().AsInt32() + 1
                                            : 1));
    if (CrossHair) CrossHair->SetIsPressed(true);
    engine::Camera* cam = ViewCamera.get();
    // Without a camera the ray starts 1.6 above the object's position and runs along its forward
    // direction.
    ray_ = cam ? cam->ScreenPointToRay(screenPos_)
               : engine::Ray(transform()->position() + engine::Vector3(0, 1.6f, 0), transform()->forward());
    if (!engine::Physics::Raycast(ray_, hitInfo_, w.FireRange)) return;
    HealthComponent* victim = VictimOf(hitInfo_, gameObject()->tag());
    if (!victim || victim->gameObject() == gameObject()) return;
    // Only damage that TakeDamage accepts counts as a hit. IsShootTarget is the property the HUD's
    // "Hit" transition listens to, and it is touched only where the context has it.
    if (victim->TakeDamage(gameObject(), w.FireDamage, hitInfo_.point, ray_.origin, true)) {
        ++HitCount;
        if (Context* ctx = combat::GameCtx()) {
            if (ctx->IsHasProperty(GCP::IsShootTarget)) ctx->SP(GCP::IsShootTarget, Value(true));
        }
    }
}

// ---- the bots' ---------------------------------------------------------------------------------------

RobotFireComponent::RobotFireComponent() {
    SetCallbacks(engine::kCallUpdate);
}

void RobotFireComponent::StopFiring() {
    IsFire = false;
    IsFireRandom = false;
    FollowComponent = nullptr;
}

void RobotFireComponent::Awake() {
    EntityComponent::Awake();
    FollowCurrentEquipment();
    // Death, rebirth and a cease-fire call share one handler, so a reborn bot waits for a new
    // OnFire before it shoots.
    auto stop = [this](const ValueList&) {
        StopFiring();
        return Value();
    };
    AttachMethod(EEVT::OnNpcDie, MakeHandler(stop));
    AttachMethod(EEVT::OnReBorn, MakeHandler(stop));
    DeclareMethod(EEVT::OnFire, MakeHandler([this](const ValueList& a) {
                      // A missing target, or one without a HealthComponent, does not prevent
                      // firing: the bot then shoots straight ahead.
                      engine::GameObject* target =
                          a.empty() ? nullptr : combat::ObjectOf<engine::GameObject>(a[0]);
                      FollowComponent = target ? target->GetComponent<HealthComponent>() : nullptr;
                      Call(EEVT::OnCrossFade, {Value("Fire")});
                      IsFire = true;
                      return Value();
                  }));
    DeclareMethod(EEVT::OnCeaseFire, MakeHandler(stop));
    TotalBullets = engine::Random::Range(4, 10);
}

void RobotFireComponent::Load() {
    CampType = CampOf(gameObject(), CampType);
}

void RobotFireComponent::AimAtTarget() {
    engine::Transform* t = transform();
    engine::Vector3 eye = t->position() + engine::Vector3(0, 1.5f, 0);
    engine::Vector3 dir = t->forward();
    if (HealthComponent* target = FollowComponent.get()) {
        // Aims from 1.5 above the bot to 1.0 above the target's position, so a target 10 ahead on
        // level ground gives (0, -0.5, 10), slightly downwards. If the two points nearly coincide
        // the forward direction is kept, as so short a vector gives no usable direction.
        engine::Vector3 to = target->transform()->position() + engine::Vector3(0, 1.0f, 0) - eye;
        if (to.sqrMagnitude() > 1e-6f) dir = to.normalized();
    }
    if (AimSpread > 0) {
        engine::Quaternion off = engine::Quaternion::Euler(
            {engine::Random::Range(-AimSpread, AimSpread), engine::Random::Range(-AimSpread, AimSpread), 0});
        // The product works from right to left: forward is first turned by the random offset, then
        // into the aim direction, so the spread is relative to the aim and not to the world axes.
        dir = engine::Quaternion::LookRotation(dir) * off * engine::Vector3::forward();
    }
    // From just outside the bot's own capsule, so the ray does not start inside it.
    ray_ = engine::Ray(eye + dir * 0.6f, dir);
}

void RobotFireComponent::Update() {
    if (!Property().IsRunning) return;
    WeaponComponent* w = CurrentWeapon();
    if (!w) return;
    if (IsFire && timer_ >= w->FireInterval) {
        // Draws a new rate after a run of shots and writes it to the weapon itself. With
        // TotalBullets 4 and the counter starting at 0, five shots bring it to 5 and the change
        // comes before the sixth.
        if (IsFireRandom && TotalBullets < BulletCounter) {
            w->FireInterval = engine::Random::Range(0.05f, 0.5f);
            BulletCounter = 0;
        }
        Shoot(*w);
        timer_ = 0;
        // Counts attempts, so it also rises when Shoot returns for lack of ammunition.
        ++BulletCounter;
    }
    timer_ += engine::Time::deltaTime();
    HealthComponent* target = FollowComponent.get();
    // Turning goes on whether or not the bot is firing. An inactive target is kept but not turned
    // to, while a dead one is forgotten.
    if (target && target->gameObject()->activeInHierarchy()) {
        if (target->IsAlive()) {
            engine::Transform* t = transform();
            engine::Vector3 to = target->transform()->position() - t->position();
            // Dropping the height keeps the bot upright when its target stands higher or lower.
            to.y = 0;
            if (to.sqrMagnitude() > 1e-6f)
                t->set_rotation(engine::Quaternion::Slerp(t->rotation(),
                                                          engine::Quaternion::LookRotation(to.normalized()),
                                                          engine::Time::deltaTime() * 4));
        } else {
            FollowComponent = nullptr;
        }
    }
}

// Follows the same steps as FireShot but leaves the HUD's properties alone. The aim is worked out
// anew for each shot, so the target's movement and a fresh random spread both take effect.
void RobotFireComponent::Shoot(WeaponComponent& w) {
    if (!w.IsHasAmmo()) return;
    PlaySound(w.ShootingAudio);
    w.ConsumeAmmo();
    ++ShotCount;
    AimAtTarget();
    if (!engine::Physics::Raycast(ray_, hitInfo_, w.FireRange)) return;
    HealthComponent* victim = VictimOf(hitInfo_, gameObject()->tag());
    if (victim && victim->gameObject() != gameObject() &&
        victim->TakeDamage(gameObject(), w.FireDamage, hitInfo_.point, ray_.origin, true))
        ++HitCount;
}

}  // namespace Scripts
