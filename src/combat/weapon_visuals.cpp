/*
 * Moves projectiles, scales the crosshair, creates tracer lines and sets up the weapon system's
 * context properties. The pieces do not call each other; the first two advance in their own engine
 * callbacks.
 */
#include "combat/weapon_visuals.h"

#include <algorithm>

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/line_renderer.h"
#include "engine/transform.h"
#include "ui/ui_object.h"

namespace Scripts {

using namespace GameMain::ECS;

void AmmoBehaviour::FixedUpdate() {
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    // Close enough counts as arrived, and the projectile then rests on EndPos. At speed 150, a
    // step of 0.02 s covers 3 units.
    if (engine::Vector3::Distance(p, EndPos) <= 0.1f) {
        t->set_position(EndPos);
        return;
    }
    t->set_position(engine::Vector3::MoveTowards(p, EndPos, Speed * engine::Time::deltaTime()));
}

void CrossHairBehaviour::SetRect(std::shared_ptr<ui::UiObject> rect) {
    Rect = std::move(rect);
    // Measure before Update has resized the rectangle, or the scaled size becomes the new base. A
    // width of 100 gives a default of 75, drawn between 56.25 and 112.5.
    if (Rect) defaultSize_ = Rect->size() * defaultScale_;
}

void CrossHairBehaviour::Awake() {
    if (Rect) defaultSize_ = Rect->size() * defaultScale_;
}

void CrossHairBehaviour::SetIsPressed(bool pressed) {
    // From rest, 0.75 + 0.6 = 1.35, and the next Update draws 1.30. A rate above MaxScale lasts
    // only until that Update.
    if (pressed) CurrentScaleRate = std::min(10.0f, std::max(0.0f, CurrentScaleRate + ToMaximumSpeed));
}

void CrossHairBehaviour::Update() {
    CurrentScaleRate = std::min(MaxScale, std::max(CurrentScaleRate + ToMinimumSpeed, defaultScale_));
    if (Rect) Rect->SetSize(defaultSize_.x * CurrentScaleRate, defaultSize_.y * CurrentScaleRate);
}

void CrossHairBehaviour::OnDisable() {
    if (Rect) Rect->set_visible(false);
}
void CrossHairBehaviour::OnEnable() {
    if (Rect) Rect->set_visible(true);
}

std::vector<engine::Ref<engine::LineRenderer>> LineRenderCreator::listLineRenderObject_;

engine::LineRenderer* LineRenderCreator::CreateOne(engine::Vector3 start, engine::Vector3 end, float range) {
    engine::GameObject* go = engine::GameObject::Create("LineRender");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->set_positionCount(2);
    line->SetPosition(0, start);
    line->SetPosition(1, end);
    line->startWidth = LINE_RENDERER_START;
    // The end width follows the share of the range covered: with range 500, a distance of 15 gives
    // 0.03, and from 25 on it stays at 0.05.
    float share = range > 0 ? engine::Vector3::Distance(start, end) / range : LINE_RENDERER_END;
    line->endWidth = std::clamp(share, LINE_RENDERER_START, LINE_RENDERER_END);
    if (engine::GameObject* root = combat::CombatHost::root ? combat::CombatHost::root() : nullptr)
        go->transform()->SetParent(root->transform(), false);
    // Handles of destroyed lines are dropped at each creation, so the list does not fill up with
    // them.
    std::erase_if(listLineRenderObject_, [](const auto& r) { return !r; });
    listLineRenderObject_.push_back(line);
    return line;
}

void WeaponSystem::Initialize() {
    EcsSystem::Initialize();
    VarIsShootTarget = AttatchP(GCP::IsShootTarget, Value(true));
    VarIsPlayerHurt = AttatchP(GCP::IsPlayerHurt, Value(true));
    weaponGroup_ = GroupOf(GetContext(), CampComponent::kTypeName);
}

}  // namespace Scripts
