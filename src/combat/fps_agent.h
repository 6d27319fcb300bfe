// FPSAgent: thinks at a fixed interval — asks FPSPlanner for a plan for the first goal that can be
// reached and carries out the plan's first step. The context flag "Diffcult" sets the interval (true
// 0.5 s, false 1.5 s).
//
// A bot without a data provider (no IGoap component on its object) does not think; it says so once.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "combat/bot_interfaces.h"
#include "combat/fps_fsm.h"
#include "combat/fps_planner.h"
#include "ecs/entity_component.h"

namespace Scripts {

class FPSAgent : public GameMain::ECS::EntityComponent, public IAgent {
    ENGINE_COMPONENT("Scripts.FPSAgent")
public:
    FPSAgent() { SetCallbacks(engine::kCallUpdate); }

    FPSActionSet availableActions_;
    FPSPlan currentActions_;
    IGoap* dataProvider_ = nullptr;
    StateHandler idleState_, moveToState_, performActionState_;
    FPSPlanner planner_;
    FPSFsm stateMachine_;
    std::string RunningAction, CurrentPeekAction;
    engine::Ref<engine::Transform> AimTransform;
    std::vector<std::string> ListActionHistory;
    static constexpr float THINK_HARD_MODE_INTERVER = 0.5f;
    static constexpr float THINK_EASY_MODE_INTERVER = 1.5f;
    float thinkingInterval_ = 1;
    float currentTime_ = 0;
    // Thinks that found a plan, for the match's report.
    int32_t PlanCount = 0;

    void AddAction(FPSAction* a) override;
    FPSAction* GetAction(const std::string& typeName) override;
    void RemoveAction(FPSAction* a) override;
    void AbortFsm() override;
    void RecordAction(const std::string& typeName);
    // One think, now (the frame step calls it when the interval has passed).
    void Think();

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    // The plan for the first goal that has one; false when none has.
    bool PlanForGoals(FPSPlan& plan);
    void MakeStates();
    bool reportedNoProvider_ = false;
};

}  // namespace Scripts
