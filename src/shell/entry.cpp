#include "shell/entry.h"

#include "ecs/console/my_console.h"
#include "ecs/module_logs.h"
#include "engine/application.h"
#include "engine/bundle.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "sdk/atsdk.h"
#include "sdk/entry_hooks.h"
#include "sdk/sdk_assist.h"
#include "sdk/sdk_listener.h"
#include "sdk/zobl_login.h"
#include "services/game_obj_pool.h"
#include "services/http_request.h"
#include "services/sound_mgr.h"
#include "services/timer_mgr.h"
#include "shell/game_context.h"
#include "shell/panels.h"
#include "shell/scripts_assist.h"
#include "shell/shell_settings.h"
#include "shell/startup_steps.h"
#include "shell/ui_scale.h"
#include "ui/object_factory.h"
#include "ui/ui_package.h"

namespace Scripts {

using GameMain::ECS::Value;

Entry* Entry::Inst = nullptr;
engine::Ref<GameMain::ECS::MyConsole> Entry::Console;
engine::Ref<lua::LuaHelper> Entry::LuaHelper;
engine::Ref<lua::LuaMgr> Entry::LuaMgr;
engine::Ref<engine::Component> Entry::GameMgr;
engine::Ref<Scripts::HttpRequest> Entry::HttpRequest;
engine::Ref<Scripts::GameObjPool> Entry::GameObjPool;
std::shared_ptr<Scripts::TimerMgr> Entry::TimerMgr;
engine::Ref<Scripts::SoundMgr> Entry::SoundMgr;
luabind::LuaFunction Entry::NetHandle;
int32_t Entry::LoginTime = 0;

Entry::Entry() {
    Inst = this;
    SetCallbacks(engine::kCallUpdate);
}

Entry::~Entry() {
    if (Inst == this) Inst = nullptr;
}

void Entry::setNetHandle(luabind::LuaFunction handle) {
    ScriptLog::Inst().Log("-------------setNetHandle----------------");
    NetHandle = std::move(handle);
}

void Entry::ShowConsole() {
    if (Console) Console->Visible = true;
}

void Entry::ReleaseStatics() {
    NetHandle.Reset();
    if (TimerMgr) TimerMgr::Destroy(TimerMgr);
    TimerMgr.reset();
}

// ---- step 2: the component is created -----------------------------------------------------------------

void Entry::Awake() {
    // The entity-component creation step waits for the loading bundle (OnLoadingBundle).
    ConnectStartUpHooks();
    sdk::ATSDK::Configure(ShellSettings::sdk);
    sdk::SDKAssist::umEvent({"Loading1", "null"});
    engine::Application::runInBackground = true;
    engine::Application::set_targetFrameRate(60);
    engine::Application::sleepTimeout = -1;
    engine::DontDestroyOnLoad(gameObject());
    gameObject()->AddComponent<sdk::SDKListener>();
    gameObject()->AddComponent<Assist>();
    HttpRequest = gameObject()->AddComponent<Scripts::HttpRequest>();
    SetUpUiScale();
    engine::Ref<Entry> self = this;
    Assist::LoadAssetBundleAsync(
        Assist::InPkgPath() + "loading.abpack", nullptr,
        [self](const std::string&, std::shared_ptr<engine::AssetBundle> bundle, const Value&) {
            if (self) self->OnLoadingBundle(bundle);
        });
}

// ---- step 3: the loading bundle is ready --------------------------------------------------------------

void Entry::OnLoadingBundle(const std::shared_ptr<engine::AssetBundle>& bundle) {
    EntityComponent::Awake();
    if (bundle) {
        ui::UiPackage::AddPackage(bundle);
    } else {
        engine::Log::Error("loading.abpack could not be loaded; the loading panel has nothing to show");
    }
    InitPanels();
    ui::UiObjectFactory::SetLoaderExtension<HttpLoader>();
    RegisterFonts(myFont, myFont1);
}

void Entry::InitPanels() {
    PanelMgr();
    OnLoading();
}

engine::GameObject* Entry::PanelMgr() {
    if (!panelMgr_) {
        engine::Transform* found = transform()->Find("PanelMgr");
        if (found) {
            panelMgr_ = found->gameObject();
        } else {
            engine::GameObject* made = world()->CreateGameObject("PanelMgr", transform());
            panelMgr_ = made;
        }
    }
    return panelMgr_.get();
}

// ---- step 4: the loading stage ------------------------------------------------------------------------

void Entry::OnLoading() {
    LoadingPanel::Inst = PanelMgr()->AddComponent<LoadingPanel>();
    RegisterPrefsHandlers();
    GameContext::Inst()->Initialize(gameObject());
    Assist::BuildMainObject(gameObject());
    engine::Ref<Entry> self = this;
    Assist::UncompressedAssetBundleInPkg([self] {
        if (self) self->StartUp();
    });
}

// ---- step 5: the managers and the bundles -------------------------------------------------------------

void Entry::StartUp() {
    TimerMgr = TimerMgr::Create();
    // A manager counts due times from its last Tick; one that has never ticked would count from the
    // clock's start, and the first timers the scripts add would fire for every interval since then.
    TimerMgr->Tick();
    // One console for the run: after a login this step runs again, and a second console would capture
    // every line twice.
    if (!Console) {
        GameMain::ECS::MyConsole::SetSandBoxPath(Assist::SandBoxPath());
        Console = gameObject()->AddComponent<GameMain::ECS::MyConsole>();
    }
    GameMgr = AddGameMgr(gameObject());
    SoundMgr::SetSandBoxPath(Assist::SandBoxPath());
    SoundMgr = gameObject()->AddComponent<Scripts::SoundMgr>();
    // One pool for the run, as with the console: the games cache their templates in it when they
    // start, and a fresh pool after a login would have none of them.
    if (!runPool_) {
        runPool_ = gameObject()->AddComponent<Scripts::GameObjPool>();
        runPool_->Init();
    }
    GameObjPool = runPool_;
    SoundMgr->Init();
    SoundMgr->LoadBundle([] {});
    engine::Ref<Entry> self = this;
    if (!LuaMgr) {
        engine::Log::Error("Entry: there is no Lua manager to load the scripts with");
        return;
    }
    LuaMgr->LoadScriptAssetBundle([self] {
        if (self) self->OnScriptsLoaded();
    });
}

// ---- step 6: the scripts take over --------------------------------------------------------------------

void Entry::OnScriptsLoaded() {
    if (NetHandle) NetHandle.Call();
}

// ---- the frame loop -----------------------------------------------------------------------------------

void Entry::Update() {
    GameContext::Inst()->OnUpdate();
    if (TimerMgr) TimerMgr->Tick();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && LuaMgr)
        LuaMgr->CallLuaFuncVoid("Global.GameMgr.OnExitGame", {});
}

void Entry::OnApplicationPause(bool paused) {
    if (paused) {
        LoginTime += 1;
        ScriptLog::Inst().Log("后台关闭{0}", {Value(LoginTime)});
    } else {
        ScriptLog::Inst().Log("后台开启{0}", {Value(LoginTime)});
    }
}

void Entry::OnDestroy() {
    if (Inst == this) ReleaseStatics();
}

// ---- login --------------------------------------------------------------------------------------------

void Entry::OnLoginZOBL() {
    if (LoginDone) return;
    LoginDone = true;
    if (!Assist::Instance) {
        engine::Log::Error("Entry OnLoginZOBL: Scripts.Assist does not exist; no login request is made");
        return;
    }
    engine::Ref<Entry> self = this;
    sdk::ZoblLogin(Assist::Instance->Backend(), [self] {
        if (self) self->OnLoading();
    });
}

}  // namespace Scripts
