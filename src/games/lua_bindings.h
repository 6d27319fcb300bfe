// The overworld's classes as the Lua scripts see them: the enumerations EM_GAME_TYPE, EM_TRANSLATE_REWARD,
// EM_MUSEUM, EM_RELIC_TYPE and EM_STATE; GameMgr (on Scripts.GlobalComponent), AnimatorComponent,
// GameTranslate, GameMuseum, VisitorCom with TimeLineData and Neighbor, GamePaper with PlaneData. The
// games' GameInterface and GameMuseumDelegate operations are bound on each game. Lists of scene
// objects reach the scripts as sequence tables; configuration objects as their JSON texts. The Lua
// host calls the registrar after the engine's, the entity framework's and the services' bindings.
#pragma once

namespace luabind {
class State;
}

namespace games {

void RegisterGamesBindings(luabind::State& state);

}  // namespace games
