/*
 * Ties the shell to the layers below by handing them lambdas, so those layers can call up without
 * knowing the shell's types. The loading-panel, Entry and storage lambdas look up their target at
 * the moment of each call, so they can be installed before that object exists and keep working
 * after it is replaced. The storage handlers and the GameMgr component are guarded against a
 * second run of the start-up chain.
 */
#include "shell/startup_steps.h"

#include <memory>

#include "ecs/callback.h"
#include "ecs/module_logs.h"
#include "ecs/storage_adapter.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/type_registry.h"
#include "games/stage_services.h"
#include "lua/lua_mgr.h"
#include "sdk/entry_hooks.h"
#include "services/game_obj_pool.h"
#include "shell/entry.h"
#include "shell/game_context.h"
#include "shell/panels.h"
#include "shell/scripts_assist.h"
#include "ui/font_manager.h"

namespace Scripts {

using GameMain::ECS::Value;

void ConnectStartUpHooks() {
    lua::LuaMgr::ShellServices& lua = lua::LuaMgr::Shell;
    lua.sandBoxPath = [] { return Assist::SandBoxPath(); };
    lua.luaPathOnSandBox = [] { return Assist::LuaPathOnSandBox(); };
    lua.storedAppVersion = [] { return engine::Prefs::GetString("AppVersion"); };
    lua.loadAssetBundleAsync =
        [](const std::string& path, std::function<void(const std::string&, float)> progress,
           std::function<void(const std::string&, std::shared_ptr<engine::AssetBundle>)> finished) {
            // Assist's finish callback carries a third argument that the Lua host has no use for;
            // this wrapper drops it and passes on the path and the bundle. An empty callback is
            // tolerated, as calling an empty std::function would throw.
            Assist::LoadAssetBundleAsync(
                path, std::move(progress),
                [finished](const std::string& p, std::shared_ptr<engine::AssetBundle> bundle, const Value&) {
                    if (finished) finished(p, std::move(bundle));
                });
        };
    lua.setLoadingTitle = [](const std::string& title) {
        // With no panel on screen the progress calls do nothing, so a load can run without one.
        if (LoadingPanel::Inst) LoadingPanel::Inst->SetLoadingTitle(title);
    };
    lua.loadingAt = [](float progress) {
        if (LoadingPanel::Inst) LoadingPanel::Inst->LoadingAt(progress);
    };
    lua.loadingAt100 = [] {
        if (LoadingPanel::Inst) LoadingPanel::Inst->LoadingAt100();
    };

    sdk::EntryHooks hooks;
    hooks.OnLoading = [] {
        if (Entry::Inst) Entry::Inst->OnLoading();
    };
    hooks.LoginTime = &Entry::LoginTime;
    sdk::SetEntryHooks(std::move(hooks));

    games::StageServices stage;
    // The stage receives bare pointers it does not own. They are fetched anew on each call, so a
    // caller should ask again and not keep one across a reset of the context, Lua manager or pool.
    stage.context = []() -> GameMain::ECS::Context* { return GameContext::Inst().get(); };
    stage.luaMgr = [] { return Entry::LuaMgr.get(); };
    stage.pool = [] { return Entry::GameObjPool.get(); };
    games::SetStageServices(std::move(stage));
}

void RegisterPrefsHandlers() {
    using GameMain::ECS::MakeCallback;
    using GameMain::ECS::StorageAdapter;
    // The loading stage runs again after a login; a second set of handlers would queue every write twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto missing = [](const char* what) {
        engine::Log::Error(std::string("StorageAdapter: Scripts.Assist does not exist; the ") + what +
                           " is dropped");
    };
    // The handlers stay for the whole process while Assist may come and go, so they test
    // Assist::Instance on each call and do not capture it.
    StorageAdapter::AddWriteObjectHandler(
        MakeCallback<void(std::string_view, std::string_view, const Value&)>(
            [missing](std::string_view key, std::string_view dataType, const Value& obj) {
                if (Assist::Instance)
                    Assist::Instance->WritePrefsData(key, dataType, obj);
                else
                    missing("write");
            }));
    // Without Assist a read gives an empty Value and logs nothing, unlike a write or delete, where
    // the dropped work is reported.
    StorageAdapter::AddReadObjectHandler(MakeCallback<Value(std::string_view)>([](std::string_view key) {
        return Assist::Instance ? Assist::Instance->GetPrefsData(key) : Value();
    }));
    StorageAdapter::AddDeleteObjectHandler(
        MakeCallback<void(std::string_view)>([missing](std::string_view key) {
            if (Assist::Instance)
                Assist::Instance->DeletePrefsData(key);
            else
                missing("delete");
        }));
}

void RegisterFonts(const std::string& myFont, const std::string& myFont1) {
    // The first font decides for both: when myFont is empty, myFont1 is not registered either.
    if (myFont.empty()) return;
    ui::FontManager::RegisterFont(std::make_shared<ui::DynamicFont>("ziti1", myFont), "ziti1");
    if (!myFont1.empty())
        ui::FontManager::RegisterFont(std::make_shared<ui::DynamicFont>("ziti2", myFont1), "ziti2");
}

engine::Component* AddGameMgr(engine::GameObject* go) {
    // Added by its registered name: the overworld library joins the chain as soon as it registers the type.
    constexpr const char* kGameMgr = "Scripts.GameMgr";
    // The type is looked up before anything is added, so a build without it gets one warning and a
    // null result, which callers have to accept.
    if (!engine::TypeRegistry::Find(kGameMgr)) {
        ScriptLog::Inst().Warn("Entry: this build has no {0}; Entry.GameMgr stays empty", {Value(kGameMgr)});
        return nullptr;
    }
    // A login runs the chain again: the stage on the road stays the one.
    if (engine::Component* existing = go->GetComponent(kGameMgr)) return existing;
    return go->AddComponent(kGameMgr);
}

}  // namespace Scripts
