// A gun and its clip sequences.
//
//   AnimationData    one clip: Name, IsSwitch (the clip where a gun swap happens)
//   AnimationGroup   an ordered list of clips played one after another (a queue refilled by Reset)
//   Equipment        one gun: its objects, weapon, animation controller and named groups; it is also a
//                    value the entity property "CurrentEquipment" carries
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_vocab.h"
#include "ecs/value.h"
#include "engine/object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace combat {
class ClipEventRelay;
}

namespace Scripts {

class WeaponComponent;

struct AnimationData {
    std::string Name;
    bool IsSwitch = false;
    bool IsEqualAnimation(const std::string& name) const { return Name == name; }
};
using AnimationDataPtr = std::shared_ptr<AnimationData>;

// (isNext, isSwitch, nextAni)
using NextAnimationFunc = std::function<void(bool isNext, bool isSwitch, const std::string& nextAni)>;

class AnimationGroup {
public:
    AnimationGroup(int32_t priority, std::string name, const std::vector<AnimationDataPtr>& datas);

    std::string Name;
    int32_t Priority = 0;

    // Adds to the clips (not to the queue); a name already there is refused with an error line.
    void AddData(const std::string& actName, const AnimationDataPtr& data);
    std::string NextAnimation();
    std::string FirstAniName() const;
    void Reset();
    void AfterPlay(const NextAnimationFunc& nextFunc);
    bool IsHasNext() const { return !queueData_.empty(); }
    bool IsPlaying() const { return isPlaying_; }
    void SetPlaying(bool p) { isPlaying_ = p; }
    const AnimationDataPtr& CurrentAniData() const { return currentAniData_; }
    int32_t Count() const { return static_cast<int32_t>(dictAniData_.size()); }

private:
    std::vector<std::pair<std::string, AnimationDataPtr>> dictAniData_;
    std::deque<AnimationDataPtr> queueData_;
    AnimationDataPtr currentAniData_;
    bool isPlaying_ = false;
};
using AnimationGroupPtr = std::shared_ptr<AnimationGroup>;

class Equipment final : public GameMain::ECS::ValueObject {
public:
    std::string ClassName() const override { return "Scripts.Equipment"; }

    int32_t Index = 0;
    std::string Name;
    engine::Ref<combat::ClipEventRelay> AnimatorComponent;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<WeaponComponent> Weapon;
    engine::Ref<engine::GameObject> WeaponObject, MuzzleObject, BulletObject, ShootingEffectObject;
    engine::Ref<engine::GameObject> TmpMuzzeleObject;
    std::string ActionName;

    WeaponComponent* GetWeaponComponent() const;

    // An equipment of `owner`'s made from its gun object: the gun's clip events and weapon bound to the
    // owner's entity, the parts named, number `index`.
    static std::shared_ptr<Equipment> Make(engine::GameObject* owner, const std::string& name, int32_t index,
                                           engine::GameObject* weaponObject, engine::GameObject* muzzleObject,
                                           engine::GameObject* bulletObject,
                                           engine::GameObject* shootingEffectObject);

    void AddAniData(const std::string& actName, const AnimationGroupPtr& group);
    void SetParent(engine::Transform* parent);
    void SetActive(bool isActive);
    bool SwitchAction(const std::string& name, std::function<void()> call);
    void CrossFade(const std::string& name, float interval);
    void PlayAnimation();
    std::string FirstAniName() const;
    void PlayFirstAnimation();
    void Shoot(EM_AIM_MODE mode);
    void SwitchIn(const NextAnimationFunc& nextFunc);
    void SwitchOut(const NextAnimationFunc& nextFunc);
    void SwitchAim(const std::function<void()>& nextFunc);
    void Reset();
    bool IsPlaying() const { return currentAniGroup_ && currentAniGroup_->IsPlaying(); }
    const AnimationGroupPtr& CurrentGroup() const { return currentAniGroup_; }
    AnimationGroupPtr FindGroup(const std::string& name) const;
    size_t GroupCount() const { return dictAniGroup_.size(); }

private:
    void InvokeCallBackOnce();
    std::function<void()> callBack_;
    std::vector<std::pair<std::string, AnimationGroupPtr>> dictAniGroup_;
    AnimationGroupPtr currentAniGroup_;
};
using EquipmentPtr = std::shared_ptr<Equipment>;

// The equipment a value carries, or null.
EquipmentPtr EquipmentOf(const GameMain::ECS::Value& v);

}  // namespace Scripts
