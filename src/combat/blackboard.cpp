/*
 * Feeds a bot's blackboard from the sensor components on the same object. Load collects the
 * sensors, and Update runs the enabled ones at intervals while the board is marked as running.
 * EnemySensor then writes what it finds back into the board's data, so InitSensor must have linked
 * it to the board first.
 */
#include "combat/blackboard.h"

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/physics.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

Value BlackBoard::GetData(const std::string& key) const {
    return Data.Get(key, Value());
}

ValueList BlackBoard::GetDatas(const std::string& key) const {
    auto it = _datas.find(key);
    return it == _datas.end() ? ValueList() : it->second;
}

void BlackBoard::Load() {
    // Sensors added to the object later are not run until Load is called again.
    sensors_.clear();
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<IFPSSensor*>(go->componentAt(i))) sensors_.push_back(s);
    // Counting from now delays the first pass by a full interval: loaded at 10 s with an interval
    // of 0.5, it comes after 10.5.
    curTimeSensorUpdate_ = engine::Time::time();
}

void BlackBoard::Update() {
    if (!Property().IsRunning) return;
    float now = engine::Time::time();
    if (now <= curTimeSensorUpdate_ + IntervalSensorUpdate) return;
    curTimeSensorUpdate_ = now;
    for (IFPSSensor* s : sensors_) {
        auto* c = dynamic_cast<engine::Component*>(s);
        if (c && c->enabled()) s->UpdateSensor();
    }
}

void FPSSensor::InitSensor() {
    engine::GameObject* go = gameObject();
    blackBoard_ = go->GetComponent<BlackBoard>();
    dataProvider_ = nullptr;
    // Takes the first component that implements IGoap and stays null when there is none.
    for (size_t i = 0; i < go->componentCount() && !dataProvider_; ++i)
        dataProvider_ = dynamic_cast<IGoap*>(go->componentAt(i));
}

void PositionSensor::InitSensor() {
    FPSSensor::InitSensor();
    playerGroup_ = GroupOf(combat::GameCtxShared(), "Scripts.PlayerComponent");
}

void EnemySensor::UpdateSensor() {
    if (!blackBoard_) return;
    engine::GameObject* me = gameObject();
    engine::Vector3 at = transform()->position();
    int mask = engine::LayerMask::GetMask({"Humans"});
    engine::GameObject* nearest = nullptr;
    float best = 0;
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, AlertRadius, mask)) {
        engine::GameObject* other = c->gameObject();
        // Skips team mates by their tag, and with them the bot's own collider.
        if (!other || other->tag() == me->tag()) continue;
        float d = engine::Vector3::Distance(other->transform()->position(), at);
        // The null test lets the first candidate in, as best starts at 0 and no distance is below
        // that.
        if (!nearest || d < best) {
            nearest = other;
            best = d;
        }
    }
    // The collider may sit on a child object, so the health is looked for up through its parents.
    // Only the nearest candidate is considered.
    auto* health = nearest ? nearest->GetComponentInParent<HealthComponent>() : nullptr;
    if (health && health->IsAlive()) {
        blackBoard_->AddData(AICond::IsTargetLiving, Value(true));
        blackBoard_->AddData(AICond::Data.TargetObject, combat::MakeObjectValue(health->gameObject()));
        TargetObject = health->gameObject();
    } else {
        // Both keys are written in either case, so a target that died or left the radius does not
        // linger on the board.
        blackBoard_->AddData(AICond::IsTargetLiving, Value(false));
        blackBoard_->AddData(AICond::Data.TargetObject, Value());
        TargetObject = nullptr;
    }
}

}  // namespace Scripts
