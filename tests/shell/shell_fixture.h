// What the shell's tests stand on: a headless world on a chosen platform with its own data root and
// preferences, an object carrying Scripts.Assist, and helpers for files and bundles.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/application.h"
#include "engine/bundle.h"
#include "engine/prefs.h"
#include "settings/app_const.h"
#include "shell/scripts_assist.h"
#include "support/file_text.h"
#include "support/test_world.h"

namespace shelltest {

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

using qbtest::ReadFile;

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A bundle as the packer writes one: a zip archive of named assets.
inline void WriteZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The platform is chosen per test before the world's first frame; the preferences live in the test's
// own folder and start empty.
class ShellTest : public ::testing::Test {
protected:
    void UsePlatform(engine::Platform platform) {
        engine::Application::Configure(platform, dir.path());
        settings::AppConst::ResetForPlatform();
        engine::Prefs::SetStorePath(dir / "prefs.sqlite");
    }
    void SetUp() override { UsePlatform(engine::Platform::Linux); }
    void TearDown() override {
        engine::AssetBundle::UnloadAllAssetBundles();
        engine::Prefs::Close();
        settings::AppConst::ResetForPlatform();
    }
    // An object with Scripts.Assist, as the start-up chain makes it.
    Scripts::Assist* MakeAssist() {
        engine::GameObject* go = world.CreateGameObject("Entry");
        return go->AddComponent<Scripts::Assist>();
    }
    // The package (streaming) folder as a plain folder, and the sandbox the path table names.
    std::string Package() const { return engine::Application::streamingAssetsFolder() + "/"; }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
};

}  // namespace shelltest
