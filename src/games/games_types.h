// Registers the overworld's component types with the engine's type registry (scene files, copies and
// AddComponent by name): GameMgr, GameTranslate, GameMuseum, VisitorCom, GamePaper, AnimatorComponent.
#pragma once

namespace games {

void RegisterGamesTypes();

}  // namespace games
