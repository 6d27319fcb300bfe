// Entry: the start-up component on the root object of the first scene, and the holder of the
// process-wide manager references the native code and the scripts read (Entry.LuaMgr, Entry.TimerMgr ...).
//
// The chain (one way; each arrow is a completion callback):
//   created     analytics "Loading1"; 60 fps, runs in the background, never sleeps; survives scene loads;
//               SDKListener, Scripts.Assist, HttpRequest; the UI scale; "loading.abpack" from the package
//   → bundle    the entity-component creation step; the UI package "Loading"; "PanelMgr"; the loading
//               stage; the web picture loader; the dynamic fonts
//   OnLoading   LoadingPanel; the preferences store on the storage adapter; the game context; LuaHelper,
//               LuaMgr, a pool, LuaListener; the sandbox check and extraction
//   → StartUp   TimerMgr, MyConsole, GameMgr, SoundMgr, the final pool; the sound bundle; the script
//               bundle, whose entry module "Main" runs
//   → scripts   the Lua function given to setNetHandle
// Frame loop, every frame: the game context's systems, the timer manager, the back key (Escape) as the
// Lua call "Global.GameMgr.OnExitGame". The loading stage runs again when a login finishes
// (SDKListener "OnWxLogin", OnLoginZOBL); things made once per process are then reused, not doubled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ecs/entity_component.h"
#include "engine/object.h"
#include "luabind/ref.h"

namespace lua {
class LuaHelper;
class LuaMgr;
}  // namespace lua
namespace engine {
class AssetBundle;
class GameObject;
}  // namespace engine
namespace GameMain::ECS {
class MyConsole;
}

namespace Scripts {

class GameObjPool;
class HttpRequest;
class SoundMgr;
class TimerMgr;

class Entry final : public GlobalComponent {
    ENGINE_COMPONENT("Entry")

public:
    Entry();
    ~Entry() override;

    static Entry* Inst;
    static engine::Ref<GameMain::ECS::MyConsole> Console;
    static engine::Ref<lua::LuaHelper> LuaHelper;
    static engine::Ref<lua::LuaMgr> LuaMgr;
    // The overworld controller ("Scripts.GameMgr"), when this build has it.
    static engine::Ref<engine::Component> GameMgr;
    static engine::Ref<Scripts::HttpRequest> HttpRequest;
    static engine::Ref<Scripts::GameObjPool> GameObjPool;
    static std::shared_ptr<Scripts::TimerMgr> TimerMgr;
    static engine::Ref<Scripts::SoundMgr> SoundMgr;
    // Set by the scripts with setNetHandle; called with no arguments once the entry script has run.
    static luabind::LuaFunction NetHandle;
    // +1 each time the app goes to the background; -2 when a WeChat login is asked for, -1 while the
    // host shows a video ad.
    static int32_t LoginTime;

    // Font assets registered as the dynamic fonts "ziti1" and "ziti2" (fields of the scene object).
    std::string myFont;
    std::string myFont1;
    bool IsGameRunning = false;
    bool LoginDone = false;

    // The loading stage; also run when a login finishes.
    void OnLoading();
    // After the player logged in: the user information from the backend, then the loading stage. Once.
    void OnLoginZOBL();
    static void setNetHandle(luabind::LuaFunction handle);
    // Makes the debug console visible (the frame-rate label's button).
    static void ShowConsole();
    // Lets go of every reference into the Lua state; before the state closes.
    static void ReleaseStatics();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnLoadingBundle(const std::shared_ptr<engine::AssetBundle>& bundle);
    void InitPanels();
    engine::GameObject* PanelMgr();
    void StartUp();
    void OnScriptsLoaded();

    engine::Ref<engine::GameObject> panelMgr_;
    engine::Ref<Scripts::GameObjPool> runPool_;  // the pool StartUp made first, kept for the run
};

}  // namespace Scripts
