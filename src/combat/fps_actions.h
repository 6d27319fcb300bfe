// The steps of the bots' plans: FPSAction and its ten kinds, each an entity component on the bot.
//
// An action's conditions and effects are data on the object: the fields "Preconditions" and "Effects"
// (fact tables, read by ReadFactTable) and Cost, Risk, Return, ViewRadius. Data that is wrong refuses
// the action with one error line naming the object and the field; a refused action never joins the
// agent's set, so it cannot be planned.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "combat/ai_dictionaries.h"
#include "ecs/entity_component.h"
#include "engine/math.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
class Transform;
}  // namespace engine

namespace Scripts {

class BlackBoard;
class IAgent;
class IGoap;

class FPSAction : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.FPSAction")
public:
    FPSAction() { SetCallbacks(0); }

    const AIStringBoolDictionary& Preconditions() const { return preconditions_; }
    const AIStringBoolDictionary& Effects() const { return effects_; }
    bool AllowForceInterrupting = true;
    bool IsAlreadyInRange = false;
    bool IsDone = false;
    float Cost = 1;
    float Risk = 0;
    float Return = 1;
    engine::Ref<engine::Transform> TargetTransform;
    engine::Vector3 TargetPosition;
    float ViewRadius = 0;
    IGoap* dataProvider_ = nullptr;
    IAgent* agent_ = nullptr;
    // The tables as the scene file gives them (read on Awake).
    nlohmann::json PreconditionData, EffectData;

    virtual float GetCost() { return Cost; }
    virtual float GetWeight() { return (1 - Risk) * Return; }
    virtual engine::Vector3 GetTargetPos();
    virtual void Reset() { IsDone = false; }
    virtual bool IsHadDone() { return IsDone; }
    virtual bool CheckPrecondition(engine::GameObject* agent, BlackBoard* bb) = 0;
    virtual bool Perform(engine::GameObject* agent, BlackBoard* bb) = 0;
    virtual bool RequireInRange() = 0;
    virtual bool MoveAgent(engine::GameObject* agent, BlackBoard* bb) = 0;

    void InitAction();
    void DoReset();
    bool IsInRange() const { return IsAlreadyInRange; }
    void SetInRange(bool inRange) { IsAlreadyInRange = inRange; }
    bool AddPrecondition(const std::string& key, bool value);
    void RemovePrecondition(const std::string& key);
    bool AddEffect(const std::string& key, bool value);
    void RemoveEffect(const std::string& key);
    // False when the object's data for this action was refused.
    bool IsDataValid() const { return dataValid_; }

    void Awake() override;

protected:
    // The common end of a Perform: recorded on the agent, aimed, done.
    bool Performed();
    AIStringBoolDictionary& World();
    void SetFact(const char* fact, bool value);
    void SetNavigating(bool on);
    void CrossFade(const char* state);
    engine::NavMeshAgent* NavAgent() const;

    AIStringBoolDictionary preconditions_, effects_;

private:
    bool ReadData();
    bool dataValid_ = true;
};

#define QB_ACTION(Cls)                                                              \
    class Cls : public FPSAction {                                                  \
        ENGINE_COMPONENT("Scripts." #Cls)                                           \
    public:                                                                         \
        bool CheckPrecondition(engine::GameObject* agent, BlackBoard* bb) override; \
        bool Perform(engine::GameObject* agent, BlackBoard* bb) override;           \
        bool RequireInRange() override;                                             \
        bool MoveAgent(engine::GameObject* agent, BlackBoard* bb) override;         \
        Cls();

QB_ACTION(CeaseAction)
};
QB_ACTION(CruiseAction)
}
;
QB_ACTION(DieAction)
}
;
QB_ACTION(FireAction)
float FieldOfView = 30;
}
;
QB_ACTION(IdleAction)
}
;
QB_ACTION(MoveAction)
}
;
QB_ACTION(PursuitAction)
}
;
QB_ACTION(ReliveAction)
float CurrentDieTime = 0;
// Seconds a bot stays dead before it may revive.
static constexpr float kReviveDelay = 15.0f;
}
;
QB_ACTION(ReloadAction)
}
;
QB_ACTION(WanderAction)
engine::Ref<engine::NavMeshAgent> navAgent_;
engine::Vector3 NewDest;
engine::Vector3 wanderPos_;
void Load() override;

private:
void PickDestination();
}
;

#undef QB_ACTION

}  // namespace Scripts
