/*
 * Registers the planner's component types with the engine's type registry, binding field names to
 * the members that hold their values. The manager, brain, goal and actuator types list fields; the
 * memory and sensor types are registered without any.
 */
#include "planner/planner_types.h"

#include "engine/type_registry.h"
#include "planner/actuator_component.h"
#include "planner/brain_behaviour.h"
#include "planner/goal_behaviour.h"
#include "planner/memory_component.h"
#include "planner/planner_mgr.h"

namespace Oruvel {

void RegisterPlannerTypes() {
    // The manager's optional PlannerSetting is not among these fields; while it is empty, Awake
    // uses a default-constructed one. Awake reads the four listed values, so changing them on a
    // running manager does not alter its workers.
    engine::RegisterComponent<PlannerMgr>()
        .Field("MultiThread", &PlannerMgr::MultiThread)
        .Field("ThreadsCount", &PlannerMgr::ThreadsCount)
        .Field("NodeWarmUpCount", &PlannerMgr::NodeWarmUpCount)
        .Field("BehaviorWarmUpCount", &PlannerMgr::BehaviorWarmUpCount);
    engine::RegisterComponent<BrainBehaviour>()
        .Field("CalculationDelay", &BrainBehaviour::CalculationDelay)
        .Field("IsBlackListGoalOnFailure", &BrainBehaviour::IsBlackListGoalOnFailure)
        .Field("IsCalculateNewGoalOnStart", &BrainBehaviour::IsCalculateNewGoalOnStart);
    engine::RegisterComponent<GoalBehaviour>()
        .Field("IsWarnPossibleGoal", &GoalBehaviour::IsWarnPossibleGoal)
        .Field("Priority", &GoalBehaviour::Priority)
        .Field("ErrorDelay", &GoalBehaviour::ErrorDelay);
    engine::RegisterComponent<ActuatorComponent>().Field("Cost", &ActuatorComponent::Cost);
    engine::RegisterComponent<MemoryComponent>();
    engine::RegisterComponent<SensorComponent>();
    engine::RegisterComponent<EarSensor>();
    engine::RegisterComponent<EyeSensor>();
}

}  // namespace Oruvel
