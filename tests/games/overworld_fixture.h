// The overworld as the game holds it, without the start-up chain: the sample game's first scene (its
// "Entry" object keeps every child, only the start-up component is left out), a Lua manager whose
// Global.GameMgr records every call the games make ("[call] <frame> <path> <argument>" in the log), a
// game context, the object pool, and the stage added as the chain adds it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ecs/assist/assist.h"
#include "ecs/context.h"
#include "ecs/ecs_types.h"
#include "ecs/lua/lua_bindings.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "games/game_mgr.h"
#include "games/game_museum.h"
#include "games/game_translate.h"
#include "games/games_types.h"
#include "games/lua_bindings.h"
#include "games/stage_services.h"
#include "lua/lua_bindings.h"
#include "lua/lua_components.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "lua/platform_bindings.h"
#include "services/game_obj_pool.h"
#include "services/lua_bindings.h"
#include "services/service_types.h"
#include "services/touch_screen.h"
#include "settings/app_const.h"
#include "support/test_world.h"
#include "ui/ui_root.h"

namespace overworld {

struct Call {
    long long frame = 0;
    std::string path;
    std::string argument;
};

// The scene file's text with the start-up component taken off its root object.
inline std::string OverworldSceneText() {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/game/package/first_scene.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str());
    for (nlohmann::json& root : scene["objects"]) {
        if (root["name"] != "Entry") continue;
        auto& components = root["components"];
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const nlohmann::json& c) { return c["type"] == "Entry"; }),
                         components.end());
    }
    return scene.dump();
}

class Overworld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Configure(engine::Platform::Android, dir.path());
        settings::AppConst::ResetForPlatform();
        static bool registered = false;
        if (!registered) {
            engine::RegisterEngineTypes();
            GameMain::ECS::RegisterEcsTypes();
            lua::RegisterLuaTypes();
            services::RegisterServiceTypes();
            games::RegisterGamesTypes();
            lua::LuaMgr::AddBindings(lua::RegisterPlatformBindings);
            lua::LuaMgr::AddBindings(GameMain::ECS::RegisterEcsBindings);
            lua::LuaMgr::AddBindings(lua::RegisterLuaHostBindings);
            lua::LuaMgr::AddBindings(services::RegisterServicesBindings);
            lua::LuaMgr::AddBindings(games::RegisterGamesBindings);
            registered = true;
        }
        lua::LuaMgr::Close();
        lua::LuaHelper::Dispose();
        lua::LuaMgr::Shell = {};
        engine::Random::InitState(14);
        ui::UiRoot::inst().SetContentScaleFactor(750, 1334);

        static const std::string sceneText = OverworldSceneText();
        auto scene = engine::SceneFile::Parse(sceneText, "first_scene.json");
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->Build(world).empty());
        entry = engine::GameObject::Find("Entry");
        ASSERT_TRUE(entry);

        context = std::make_shared<GameMain::ECS::Context>(100);
        entry->AddComponent<lua::LuaHelper>();
        lua = entry->AddComponent<lua::LuaMgr>();
        pool = entry->AddComponent<Scripts::GameObjPool>();
        pool->Init();
        games::StageServices services;
        services.context = [this] { return context.get(); };
        services.luaMgr = [this] { return lua.get(); };
        services.pool = [this] { return pool.get(); };
        games::SetStageServices(services);
        ASSERT_TRUE(lua->DoLuaString(R"(
            Global = {GameMgr = {}}
            for _, name in ipairs({"OnStartNewGame", "onTranslateGameSucc", "onTranslateGameFail",
                                   "onPaperGameSucc", "OnAddMuseumReward", "OpenVisitStatistics"}) do
                Global.GameMgr[name] = function(self, arg)
                    Debug.Log(string.format("[call] %d %s %s", Time.frameCount, name, tostring(arg or "")))
                end
            end)"));

        mgr = entry->AddComponent<Scripts::GameMgr>();
        world.RunFrames(1);
        translate = mgr->mGameTranslate.get();
        museum = mgr->mMuseum.get();
        ASSERT_TRUE(translate && museum);
    }

    void TearDown() override {
        games::SetStageServices({});
        lua::LuaMgr::Close();
        lua::LuaHelper::Dispose();
    }

    engine::GameObject* Object(std::string_view name) const {
        return GameMain::ECS::Assist::FindSceneObject(entry, name);
    }
    engine::Transform* Node(std::string_view name) const { return Object(name)->transform(); }

    // The calls the games made to Global.GameMgr, optionally of one path only.
    std::vector<Call> Calls(const std::string& path = "") const {
        std::vector<Call> out;
        for (const std::string& m : log.messages()) {
            if (m.rfind("[call] ", 0) != 0) continue;
            std::istringstream in(m.substr(7));
            Call c;
            in >> c.frame >> c.path;
            // The argument is the rest of the line, line breaks and all.
            const std::string rest = m.substr(7);
            const size_t cut = rest.find(' ', rest.find(' ') + 1);
            c.argument = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
            if (path.empty() || c.path == path) out.push_back(c);
        }
        return out;
    }

    long long Frame() const { return world.clock().frame; }
    // Runs frames until the condition holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    bool RunUntilCall(const std::string& path, size_t count = 1, int limit = 1200) {
        return RunUntil([&] { return Calls(path).size() >= count; }, limit);
    }

    // A finger down on the screen point of a world position seen by the camera, and up the next frame.
    void Tap(engine::Vector3 worldPoint, const engine::Camera* camera = nullptr) {
        if (!camera) camera = engine::Camera::main();
        engine::Vector3 s = camera->WorldToScreenPoint(worldPoint);
        world.TouchBegan(0, s.x, s.y);
        world.Step();
        world.TouchEnded(0, s.x, s.y);
        world.Step();
    }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::shared_ptr<GameMain::ECS::Context> context;
    engine::GameObject* entry = nullptr;
    engine::Ref<lua::LuaMgr> lua;
    engine::Ref<Scripts::GameObjPool> pool;
    Scripts::GameMgr* mgr = nullptr;
    Scripts::GameTranslate* translate = nullptr;
    Scripts::GameMuseum* museum = nullptr;
};

}  // namespace overworld
