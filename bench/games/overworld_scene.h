// The sample game's first scene for the overworld benchmarks: the objects below "Entry" without the
// start-up component, the stage's services, and the stage itself when asked for.
#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ecs/context.h"
#include "ecs/ecs_types.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "games/game_mgr.h"
#include "games/games_types.h"
#include "games/stage_services.h"
#include "lua/lua_components.h"
#include "services/game_obj_pool.h"
#include "services/service_types.h"
#include "ui/ui_root.h"

namespace bench {

// Registers the component types, then builds the sample scene in the caller's world and leaves its
// objects, services and optional stage ready for a benchmark. Registration comes before the scene
// text is parsed and built, and a static flag makes later calls return at once. The services are
// set through a global call and the destructor replaces them with an empty set, so keep one scene
// alive at a time.
inline void RegisterTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    GameMain::ECS::RegisterEcsTypes();
    lua::RegisterLuaTypes();
    services::RegisterServiceTypes();
    games::RegisterGamesTypes();
}

// The scene built in the world; the stage (GameMgr) added to "Entry" when `withStage`.
struct OverworldScene {
    explicit OverworldScene(engine::World& world, bool withStage) {
        RegisterTypesOnce();
        std::ifstream in(std::string(QB_SOURCE_DIR) + "/game/package/first_scene.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json scene = nlohmann::json::parse(text.str());
        for (nlohmann::json& root : scene["objects"]) {
            auto& components = root["components"];
            // Filters the root objects' own component lists only. The object itself stays, so the
            // lookup by name below still finds it.
            components.erase(std::remove_if(components.begin(), components.end(),
                                            [](const nlohmann::json& c) { return c["type"] == "Entry"; }),
                             components.end());
        }
        engine::SceneFile::Parse(scene.dump(), "first_scene.json")->Build(world);
        entry = engine::GameObject::Find("Entry");
        ui::UiRoot::inst().SetContentScaleFactor(750, 1334);
        context = std::make_shared<GameMain::ECS::Context>(100);
        pool = entry->AddComponent<Scripts::GameObjPool>();
        pool->Init();
        games::StageServices services;
        // The getters capture raw pointers and own nothing; the context lives as long as this
        // struct's shared_ptr.
        services.context = [c = context.get()] { return c; };
        services.pool = [p = pool] { return p; };
        games::SetStageServices(services);
        // Added after the services are set and before the step; without the flag `mgr` stays null.
        if (withStage) mgr = entry->AddComponent<Scripts::GameMgr>();
        world.Step();
    }
    // The body runs before the members are destroyed, so the getters are replaced while the
    // context still exists.
    ~OverworldScene() { games::SetStageServices({}); }

    engine::GameObject* entry = nullptr;
    std::shared_ptr<GameMain::ECS::Context> context;
    Scripts::GameObjPool* pool = nullptr;
    Scripts::GameMgr* mgr = nullptr;
};

}  // namespace bench
