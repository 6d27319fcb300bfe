// The bots' data provider and brain.
//
//   Robot      (abstract) IGoap over the bot's health, weapon and blackboard: a world state of facts
//   Soldier    the Robot of the match: goals from its brain, reload and respawn hooks
//   FPSBrain   ranks the four goals (KeepAlive, KillEnemy, OccupiedArea, DoOtherThing)
#pragma once

#include <string>
#include <vector>

#include "combat/bot_interfaces.h"
#include "ecs/entity_component.h"

namespace Scripts {

class Robot : public GameMain::ECS::EntityComponent, public IGoap {
    ENGINE_COMPONENT("Scripts.Robot")
public:
    Robot() { SetCallbacks(0); }

    float moveSpeed = 3.5f;
    bool EnableLog = false;
    AIStringBoolDictionary WorldData;
    BlackBoard* blackBoard_ = nullptr;

    IBrain* Brain() const { return brain_; }
    void SetBrain(IBrain* b) { brain_ = b; }

    AIStringBoolDictionary& GetWorldState() override;
    BlackBoard* GetBlackBoard() override { return blackBoard_; }
    bool MoveAgent(FPSAction* nextAction, engine::GameObject* agent, BlackBoard* bb) override;
    IAgent* GetAgent() const override { return agent_; }
    void SetAgent(IAgent* a) override { agent_ = a; }
    void Init() override;
    AIStringBoolDictionary& CreateGoalState() override = 0;
    void Tick() override;
    void Release() override;
    void AddData(const std::string& key, bool val) { WorldData.Set(key, val); }
    void ClearData() { WorldData.Clear(); }

    void Load() override;

private:
    IBrain* brain_ = nullptr;
    IAgent* agent_ = nullptr;
};

class Soldier : public Robot {
    ENGINE_COMPONENT("Scripts.Soldier")
public:
    bool NeedAbort = false;
    void Init() override;
    AIStringBoolDictionary& CreateGoalState() override;
    void Tick() override;
    void Awake() override;
};

class FPSBrain : public GameMain::ECS::EntityComponent, public IBrain {
    ENGINE_COMPONENT("Scripts.FPSBrain")
public:
    FPSBrain() { SetCallbacks(0); }

    int32_t Kills = 100, Occupied = 100;
    float _costTime = 0;
    std::vector<std::pair<std::string, int32_t>> goalsWeight_;
    AIStringBoolDictionary sortedTags_;
    static constexpr int32_t Low = 1, Normal = 2, Height = 3;

    void Init() override;
    void Tick(IGoap* goap) override;
    void Release() override {}
    AIStringBoolDictionary& NextGoal() override;
    int32_t GetHungerWeight() const;
    int32_t GetMindWeight() const;
    int32_t GetOtherWeight() const { return Normal; }

private:
    void SetWeight(const char* goal, int32_t w);
};

}  // namespace Scripts
