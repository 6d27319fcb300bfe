// A headless world with the Lua host on it: a fresh environment per test, an Entry-like object with
// LuaHelper and LuaMgr, and small helpers to write script files and bundles.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <string>

#include "ecs/lua/lua_bindings.h"
#include "engine/application.h"
#include "engine/bundle.h"
#include "engine/game_object.h"
#include "lua/lua_bindings.h"
#include "lua/lua_components.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "lua/platform_bindings.h"
#include "settings/app_const.h"
#include "support/test_world.h"

namespace luatest {

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A zip archive with the given entries, as the packer makes bundles.
inline void WriteZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : entries) {
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class LuaHost : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Configure(engine::Platform::Linux, dir.path());
        settings::AppConst::ResetForPlatform();
        lua::LuaMgr::Close();
        lua::LuaHelper::Dispose();
        static bool registered = false;  // registrars are kept for every environment made later
        if (!registered) {
            lua::LuaMgr::AddBindings(lua::RegisterPlatformBindings);
            lua::LuaMgr::AddBindings(GameMain::ECS::RegisterEcsBindings);
            lua::LuaMgr::AddBindings(lua::RegisterLuaHostBindings);
            registered = true;
        }
        lua::LuaMgr::Shell = {};
        lua::LuaMgr::Shell.luaPathOnSandBox = [this] { return dir.path() + "/lua/"; };
        lua::LuaMgr::Shell.sandBoxPath = [this] { return dir.path() + "/"; };
    }
    void TearDown() override {
        lua::LuaMgr::Close();
        lua::LuaHelper::Dispose();
        engine::AssetBundle::UnloadAllAssetBundles();
    }
    // The Entry-like object: LuaHelper first, then LuaMgr, as the start-up chain adds them.
    lua::LuaMgr* MakeManager() {
        GameObject* entry = world.CreateGameObject("Entry");
        entry->AddComponent<lua::LuaHelper>();
        return entry->AddComponent<lua::LuaMgr>();
    }
    lua_State* L() { return lua::LuaMgr::LuaEnv().L(); }

    using GameObject = engine::GameObject;
    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
};

}  // namespace luatest
