// The bot agent's interfaces, in slot order.
//
//   IGoap          the data provider (the Soldier): world state, goals, blackboard, moving into range
//   IAgent         the agent: its action set and its state machine
//   IBrain         ranks the goals
//   IBlackBoard    what the bot knows, by key
//   IFPSSensor     refreshes the blackboard
#pragma once

#include <string>
#include <vector>

#include "combat/ai_dictionaries.h"
#include "ecs/value.h"

namespace engine {
class GameObject;
}

namespace Scripts {

class BlackBoard;
class FPSAction;
class IAgent;

class IGoap {
public:
    virtual ~IGoap() = default;
    virtual AIStringBoolDictionary& GetWorldState() = 0;
    virtual AIStringBoolDictionary& CreateGoalState() = 0;
    virtual BlackBoard* GetBlackBoard() = 0;
    virtual bool MoveAgent(FPSAction* nextAction, engine::GameObject* agent, BlackBoard* bb) = 0;
    virtual void Init() = 0;
    virtual void Tick() = 0;
    virtual void Release() = 0;
    virtual IAgent* GetAgent() const = 0;
    virtual void SetAgent(IAgent* agent) = 0;
};

class IAgent {
public:
    virtual ~IAgent() = default;
    virtual void AddAction(FPSAction* a) = 0;
    // By exact type name; none if absent.
    virtual FPSAction* GetAction(const std::string& typeName) = 0;
    virtual void RemoveAction(FPSAction* a) = 0;
    virtual void AbortFsm() = 0;
};

class IBrain {
public:
    virtual ~IBrain() = default;
    virtual void Init() = 0;
    virtual void Tick(IGoap* goap) = 0;
    virtual void Release() = 0;
    virtual AIStringBoolDictionary& NextGoal() = 0;
};

class IBlackBoard {
public:
    virtual ~IBlackBoard() = default;
    virtual void AddData(const std::string& key, const GameMain::ECS::Value& val) = 0;
    virtual GameMain::ECS::Value GetData(const std::string& key) const = 0;
    virtual void AddDatas(const std::string& key, const GameMain::ECS::ValueList& val) = 0;
    virtual GameMain::ECS::ValueList GetDatas(const std::string& key) const = 0;
};

class IFPSSensor {
public:
    virtual ~IFPSSensor() = default;
    virtual void InitSensor() = 0;
    virtual void UpdateSensor() = 0;
};

}  // namespace Scripts
