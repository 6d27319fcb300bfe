// The combat mode for the scripts: the vocabulary tables (Scripts.EEVT, Scripts.EP, Scripts.GCE,
// Scripts.GCP, the enumerations), FPSFsm, the actors' components and systems, the animators and the
// HUD, the bot agent with its planner and actions, the actuators and the AI state machine — every
// class under the Scripts namespace table, by the name its component type carries.
#pragma once

namespace luabind {
class State;
}

namespace combat {

// After the entity framework's and the planner's registrars (the classes name their bases).
void RegisterCombatBindings(luabind::State& state);

// The parts, one per binding file.
void BindCombatActors(luabind::State& state);
void BindCombatAnimation(luabind::State& state);
void BindCombatBots(luabind::State& state);

}  // namespace combat
