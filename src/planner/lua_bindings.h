// The planning library as the scripts see it (namespace table Oruvel): PlannerMgr, the brain, goal,
// actuator, memory and sensor components, states (Precondition, also named IPrecondition), plans,
// the planner settings, OruvelHelper and OruvelLog.
//
// Agent parts reach the scripts as the components they are (a goal is its GoalBehaviour), and the
// scripts pass components wherever a goal, an action, a brain or a memory is asked for. A condition
// value that is a vector travels as a Vector3 both ways, so positions compare by value in states.
#pragma once

namespace luabind {
class State;
}

namespace Oruvel {

// After the entity framework's registrar (the components name its EntityComponent as base).
void RegisterPlannerBindings(luabind::State& state);

}  // namespace Oruvel
