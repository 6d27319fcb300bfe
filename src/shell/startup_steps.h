// Pieces of the start-up chain that tie the shell to the layers below it.
//
//   ConnectStartUpHooks    what the Lua host (LuaMgr::Shell), the device bridge (sdk::EntryHooks) and the
//                          overworld (games::StageServices) need of the shell: paths, bundle loads, the
//                          loading panel, the loading stage, the login time, the game context, Entry's
//                          Lua manager and pool
//   RegisterPrefsHandlers  Scripts.Assist's WritePrefsData / GetPrefsData / DeletePrefsData on the storage
//                          adapter, once per process however often the loading stage runs
//   RegisterFonts          the scene object's fonts as the dynamic fonts "ziti1" and "ziti2"
//   AddGameMgr             the overworld controller "Scripts.GameMgr", when this build has that type; the
//                          one already there when the chain runs again
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace Scripts {

void ConnectStartUpHooks();
void RegisterPrefsHandlers();
void RegisterFonts(const std::string& myFont, const std::string& myFont1);
engine::Component* AddGameMgr(engine::GameObject* go);

}  // namespace Scripts
