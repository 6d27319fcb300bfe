// What a bot knows, and the sensors that refresh it.
//
//   BlackBoard       the data (key → value), value lists, and the sensor clock (every 0.1 s)
//   FPSSensor        base: finds the blackboard and the data provider
//   EnemySensor      the nearest living actor of another tag within AlertRadius on the layer "Humans"
//   AmmoSensor, PositionSensor   no refresh of their own (PositionSensor keeps the player group)
#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/bot_interfaces.h"
#include "ecs/entity_component.h"
#include "ecs/group.h"

namespace Scripts {

class BlackBoard : public GameMain::ECS::EntityComponent, public IBlackBoard {
    ENGINE_COMPONENT("Scripts.BlackBoard")
public:
    BlackBoard() { SetCallbacks(engine::kCallUpdate); }

    AIStringObjectDictionary Data;
    std::map<std::string, GameMain::ECS::ValueList> _datas;
    std::vector<IFPSSensor*> sensors_;
    float IntervalSensorUpdate = 0.1f;
    float curTimeSensorUpdate_ = 0;

    void AddData(const std::string& key, const GameMain::ECS::Value& val) override { Data.Set(key, val); }
    GameMain::ECS::Value GetData(const std::string& key) const override;
    void AddDatas(const std::string& key, const GameMain::ECS::ValueList& val) override { _datas[key] = val; }
    GameMain::ECS::ValueList GetDatas(const std::string& key) const override;

    void Load() override;
    void Update() override;
};

class FPSSensor : public GameMain::ECS::EntityComponent, public IFPSSensor {
    ENGINE_COMPONENT("Scripts.FPSSensor")
public:
    FPSSensor() { SetCallbacks(0); }
    IBlackBoard* blackBoard_ = nullptr;
    IGoap* dataProvider_ = nullptr;
    void InitSensor() override;
    void UpdateSensor() override {}
};

class EnemySensor : public FPSSensor {
    ENGINE_COMPONENT("Scripts.EnemySensor")
public:
    float AlertRadius = 18;
    engine::Ref<engine::GameObject> TargetObject;
    void UpdateSensor() override;
};

class AmmoSensor : public FPSSensor {
    ENGINE_COMPONENT("Scripts.AmmoSensor")
};

class PositionSensor : public FPSSensor {
    ENGINE_COMPONENT("Scripts.PositionSensor")
public:
    GameMain::ECS::GroupPtr playerGroup_;
    void InitSensor() override;
};

}  // namespace Scripts
