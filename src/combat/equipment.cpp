/*
 * Plays a gun's animation clips in sequence and signals when an action is over. SwitchAction picks
 * a named group, PlayAnimation starts it, and SwitchIn, SwitchOut and SwitchAim each take one more
 * clip from the group's queue through AfterPlay. The queue drains as clips are taken and Reset
 * refills it from the group's lasting clip list. The callback given to SwitchAction waits on the
 * equipment until one of the three steps runs it, at most once.
 */
#include "combat/equipment.h"

#include "combat/clip_event_relay.h"
#include "combat/combat_host.h"
#include "combat/weapon_component.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace Scripts {

using GameMain::ECS::Value;

// Null clips are skipped, so the methods below can use each stored clip without a check. Names are
// not compared here, unlike in AddData.
AnimationGroup::AnimationGroup(int32_t priority, std::string name, const std::vector<AnimationDataPtr>& datas)
    : Name(std::move(name)), Priority(priority) {
    for (const auto& d : datas) {
        if (!d) continue;
        dictAniData_.emplace_back(d->Name, d);
        queueData_.push_back(d);
    }
}

// A new clip reaches the queue at the next Reset, which rebuilds it from this list. A null clip is
// dropped without a message.
void AnimationGroup::AddData(const std::string& actName, const AnimationDataPtr& data) {
    for (const auto& [n, d] : dictAniData_)
        if (n == actName) {
            combat::CombatLog().Error("Equipment={0} has exist the action={1}",
                                      {Value(Name), Value(actName)});
            return;
        }
    if (data) dictAniData_.emplace_back(actName, data);
}

// On an empty queue the result is an empty name, and currentAniData_ keeps the last clip taken.
std::string AnimationGroup::NextAnimation() {
    if (queueData_.empty()) return {};
    currentAniData_ = queueData_.front();
    queueData_.pop_front();
    return currentAniData_->Name;
}

std::string AnimationGroup::FirstAniName() const {
    return dictAniData_.empty() ? std::string() : dictAniData_[0].second->Name;
}

void AnimationGroup::Reset() {
    isPlaying_ = false;
    currentAniData_ = nullptr;
    queueData_.clear();
    for (const auto& [n, d] : dictAniData_) queueData_.push_back(d);
}

void AnimationGroup::AfterPlay(const NextAnimationFunc& nextFunc) {
    std::string nextAni;
    if (!queueData_.empty()) nextAni = NextAnimation();
    // Read after the pop, so it tells whether clips remain behind nextAni. With A, B and C queued
    // and A already taken, the next two calls report B with true and C with false.
    bool isNext = !queueData_.empty();
    bool isSwitch = currentAniData_ ? currentAniData_->IsSwitch : false;
    if (nextFunc) nextFunc(isNext, isSwitch, nextAni);
}

// The gun object must not be null. Animator is left unset here, and until it is assigned CrossFade
// and Shoot do nothing.
std::shared_ptr<Equipment> Equipment::Make(engine::GameObject* owner, const std::string& name, int32_t index,
                                           engine::GameObject* weaponObject, engine::GameObject* muzzleObject,
                                           engine::GameObject* bulletObject,
                                           engine::GameObject* shootingEffectObject) {
    auto e = std::make_shared<Equipment>();
    combat::ClipEventRelay* relay = combat::EnsureRelay(weaponObject);
    relay->FindBaseComponent(owner);
    if (auto* weapon = weaponObject->GetComponent<WeaponComponent>()) {
        weapon->FindBaseComponent(owner);
        e->Weapon = weapon;
    }
    e->Index = index;
    e->Name = name;
    e->AnimatorComponent = relay;
    e->WeaponObject = weaponObject;
    e->MuzzleObject = muzzleObject;
    e->BulletObject = bulletObject;
    e->ShootingEffectObject = shootingEffectObject;
    return e;
}

WeaponComponent* Equipment::GetWeaponComponent() const {
    return Weapon.get();
}

// Replaces a group of the same name, where AddData refuses a duplicate. A replaced group that is
// current stays current until the next SwitchAction.
void Equipment::AddAniData(const std::string& actName, const AnimationGroupPtr& group) {
    for (auto& [n, g] : dictAniGroup_)
        if (n == actName) {
            g = group;
            return;
        }
    dictAniGroup_.emplace_back(actName, group);
}

AnimationGroupPtr Equipment::FindGroup(const std::string& name) const {
    for (const auto& [n, g] : dictAniGroup_)
        if (n == name) return g;
    return nullptr;
}

void Equipment::SetParent(engine::Transform* parent) {
    if (WeaponObject) WeaponObject->transform()->SetParent(parent, false);
    if (TmpMuzzeleObject && MuzzleObject)
        TmpMuzzeleObject->transform()->SetParent(MuzzleObject->transform()->parent(), false);
}

void Equipment::SetActive(bool isActive) {
    if (WeaponObject) WeaponObject->SetActive(isActive);
}

// An unknown name changes nothing, so the running action and its callback stay. On success a
// callback still waiting is replaced without being run.
bool Equipment::SwitchAction(const std::string& name, std::function<void()> call) {
    AnimationGroupPtr g = FindGroup(name);
    if (!g) return false;
    ActionName = name;
    callBack_ = std::move(call);
    // Refills the group being left, so it starts from its first clip when chosen again.
    if (currentAniGroup_) currentAniGroup_->Reset();
    currentAniGroup_ = g;
    return true;
}

void Equipment::CrossFade(const std::string& name, float interval) {
    if (!Animator) return;
    if (currentAniGroup_) currentAniGroup_->SetPlaying(true);
    combat::CombatLog().Log("CrossFade name = {0}", {Value(name)});
    // The controller's fade is in seconds; the interval is a share of the clip.
    float length = 0;
    // Looks for the clip on the first layer. An unknown name leaves the length at 0 and so gives
    // no fade; an interval of 0.25 on a 2 second clip gives 0.5 seconds.
    if (Animator->controller())
        if (const auto* st = Animator->controller()->layers().empty()
                                 ? nullptr
                                 : Animator->controller()->layers()[0].Find(name))
            length = st->length;
    Animator->CrossFade(name, interval * length, 0);
}

void Equipment::PlayAnimation() {
    if (currentAniGroup_ && currentAniGroup_->IsHasNext()) CrossFade(currentAniGroup_->NextAnimation(), 0);
}

std::string Equipment::FirstAniName() const {
    return currentAniGroup_ ? currentAniGroup_->FirstAniName() : std::string();
}

// Unlike PlayAnimation, this takes nothing from the queue.
void Equipment::PlayFirstAnimation() {
    CrossFade(FirstAniName(), 0);
}

// Goes straight to the animator, so the current group, its queue and its playing flag are
// untouched by a shot.
void Equipment::Shoot(EM_AIM_MODE mode) {
    AnimationGroupPtr g = FindGroup("Fire" + std::string(AimModeName(mode)));
    if (g && Animator) Animator->CrossFade(g->FirstAniName(), 0, 0);
}

// The callback is moved out and the field cleared before the call, so it may start another
// SwitchAction whose own callback then survives.
void Equipment::InvokeCallBackOnce() {
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    if (cb) cb();
}

void Equipment::SwitchIn(const NextAnimationFunc& nextFunc) {
    if (!currentAniGroup_) return;
    // Capturing nextFunc by reference works because AfterPlay calls the lambda before it returns.
    // The gun's own step comes first, then the caller's.
    currentAniGroup_->AfterPlay([this, &nextFunc](bool isNext, bool isSwitch, const std::string& nextAni) {
        if (isNext)
            CrossFade(nextAni, 0);
        else
            InvokeCallBackOnce();
        if (nextFunc) nextFunc(isNext, isSwitch, nextAni);
    });
}

void Equipment::SwitchOut(const NextAnimationFunc& nextFunc) {
    SwitchIn(nextFunc);
}

// Ends the action after a single step, whatever is left in the queue.
void Equipment::SwitchAim(const std::function<void()>& nextFunc) {
    if (!currentAniGroup_) return;
    currentAniGroup_->AfterPlay([this, &nextFunc](bool, bool, const std::string&) {
        InvokeCallBackOnce();
        if (nextFunc) nextFunc();
    });
}

// Rewinds the clips but keeps the current group and any waiting callback.
void Equipment::Reset() {
    if (currentAniGroup_) currentAniGroup_->Reset();
}

EquipmentPtr EquipmentOf(const Value& v) {
    return v.AsObjectOf<Equipment>();
}

}  // namespace Scripts
