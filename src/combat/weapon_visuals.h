// The weapon's small visual components and the weapon system.
//
//   AmmoBehaviour        a projectile flying to EndPos in the physics steps
//   CrossHairBehaviour   the breathing crosshair: each shot widens it by 0.6, each frame it shrinks by
//                        0.05, within 0.75..1.5 times its default size
//   LineRenderCreator    tracer lines under the game context's root
//   HitTargetBehaviour   IsStriking (write-only, no effect)
//   WeaponSystem         creates the context properties "IsShootTarget" and "IsPlayerHurt"
#pragma once

#include <memory>
#include <vector>

#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"
#include "engine/component.h"
#include "engine/math.h"

namespace ui {
class UiObject;
}
namespace engine {
class LineRenderer;
}

namespace Scripts {

class AmmoBehaviour : public engine::Component {
    ENGINE_COMPONENT("Scripts.AmmoBehaviour")
public:
    AmmoBehaviour() { SetCallbacks(engine::kCallFixedUpdate); }
    engine::Vector3 Direction;
    float Speed = 150;
    float LifeTime = 10;
    engine::Vector3 StartPos, EndPos;
    float FireRange = 50;
    void FixedUpdate() override;
};

class CrossHairBehaviour : public engine::Component {
    ENGINE_COMPONENT("Scripts.CrossHairBehaviour")
public:
    CrossHairBehaviour() { SetCallbacks(engine::kCallUpdate); }
    static constexpr int32_t MaxAmmoCount = 10;
    float MaxScale = 1.5f;
    float ToMinimumSpeed = -0.05f;
    float ToMaximumSpeed = 0.6f;
    float CurrentScaleRate = 1;
    float defaultScale_ = 0.75f;
    engine::Vector2 defaultSize_;
    // The crosshair's rectangle; its size follows the rate.
    std::shared_ptr<ui::UiObject> Rect;

    void SetRect(std::shared_ptr<ui::UiObject> rect);
    void SetIsPressed(bool pressed);
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnEnable() override;
};

class LineRenderCreator {
public:
    static constexpr float LINE_RENDERER_START = 0.02f;
    static constexpr float LINE_RENDERER_END = 0.05f;
    static std::vector<engine::Ref<engine::LineRenderer>> listLineRenderObject_;
    static engine::LineRenderer* CreateOne(engine::Vector3 start, engine::Vector3 end, float range);
};

class HitTargetBehaviour : public engine::Component {
    ENGINE_COMPONENT("Scripts.HitTargetBehaviour")
public:
    HitTargetBehaviour() { SetCallbacks(0); }
    void SetIsStriking(bool) {}
};

class WeaponSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.WeaponSystem"; }
    void Initialize() override;
    GameMain::ECS::VariablePtr VarIsShootTarget, VarIsPlayerHurt;
    GameMain::ECS::GroupPtr weaponGroup_;
};

}  // namespace Scripts
