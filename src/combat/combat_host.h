// What the combat components need from the program around them, without depending on the shell:
// the game context, the start-up component and the context's root object. The program (or a test)
// installs the providers once; an unset provider yields nothing.
//
//   CombatHost        the providers
//   GameCtx()         the game context, or null
//   CombatLog()       the game-script logger ("[Scripts]")
#pragma once

#include <functional>
#include <memory>

#include "ecs/common_var_method.h"
#include "ecs/context.h"
#include "ecs/module_logs.h"

namespace lua {
class LuaMgr;
}
namespace engine {
class GameObject;
}

namespace combat {

struct CombatHost {
    static std::function<std::shared_ptr<GameMain::ECS::Context>()> context;
    static std::function<GameMain::ECS::ICommonVarMethod*()> entry;
    static std::function<engine::GameObject*()> root;
    static std::function<::lua::LuaMgr*()> lua;
};

GameMain::ECS::Context* GameCtx();
std::shared_ptr<GameMain::ECS::Context> GameCtxShared();
inline Scripts::ScriptLog& CombatLog() {
    return Scripts::ScriptLog::Inst();
}

// Adds n to an int property of the game context (created at 0 when missing).
void AddToContextCounter(const char* property, int32_t n);

}  // namespace combat
