/*
 * Releases what may hold script functions first and closes the Lua state last, since those
 * functions belong to that state.
 */
#include "shell/shutdown.h"

#include "lua/lua_mgr.h"
#include "sdk/atsdk.h"
#include "shell/entry.h"
#include "shell/game_context.h"
#include "shell/panels.h"

namespace Scripts {

void ShutDownShell() {
    Entry::ReleaseStatics();
    sdk::ATSDK::ReleaseHandlers();
    GameContext::ResetInstance();
    LoadingPanel::ProgressListener = nullptr;
    lua::LuaMgr::Close();
}

}  // namespace Scripts
