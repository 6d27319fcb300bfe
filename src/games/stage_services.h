// What the overworld and its games need of the shell above them: the game context (properties such as
// "MuseumId", the animation events), the Lua gateway for the dotted-path calls and the scene-object
// pool. The shell fills them in at start-up (Entry's managers); tests fill in their own.
//
//   StageServices      the three getters
//   SetStageServices   installs them
//   GameContextOf / CallScripts / PoolOf   what the games call; each says once in the log when its
//                      piece is missing, and then does nothing
#pragma once

#include <functional>
#include <string>

#include "ecs/value.h"

namespace lua {
class LuaMgr;
}
namespace GameMain::ECS {
class Context;
}
namespace Scripts {
class GameObjPool;
}

namespace games {

struct StageServices {
    std::function<GameMain::ECS::Context*()> context;
    std::function<lua::LuaMgr*()> luaMgr;
    std::function<Scripts::GameObjPool*()> pool;
};

void SetStageServices(StageServices services);

// Null (with one error line per kind of miss) when the shell has not provided it.
GameMain::ECS::Context* GameContextOf(const char* caller);
Scripts::GameObjPool* PoolOf(const char* caller);
// "Global.GameMgr.OnStartNewGame" and the others, through the Lua manager's CallLuaFuncVoid.
void CallScripts(const std::string& path, const GameMain::ECS::ValueList& args = {});

}  // namespace games
