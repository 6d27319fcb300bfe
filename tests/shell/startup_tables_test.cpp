// The pure parts of the start-up chain: the UI design size, the path table, the version order.
#include <gtest/gtest.h>

#include <array>

#include "shell/app_version.h"
#include "shell/path_table.h"
#include "shell/ui_scale.h"

namespace Scripts {
namespace {

struct ScreenCase {
    int width, height;
    int designWidth, designHeight;
};

TEST(UiScale, DesignSizeFollowsTheScreensAspect) {
    const ScreenCase cases[] = {
        {1080, 2340, 750, 1624},  // taller: the single-precision product is 1624.9998
        {1080, 1920, 750, 1334},  // 1.7778 is not taller than 1334 / 750 = 1.7787
        {1080, 2040, 750, 1416},  {720, 1280, 750, 1334},
        {1536, 2048, 1000, 1334},  // wider than the design: the height is kept
    };
    for (const ScreenCase& c : cases) {
        DesignSize size = ComputeDesignSize(750, 1334, c.width, c.height);
        EXPECT_EQ(size.width, c.designWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.designHeight) << c.width << "x" << c.height;
    }
}

using engine::Platform;

// Order of the six properties in each row.
constexpr PathKind kKinds[] = {PathKind::SandBoxPath, PathKind::InPkgPath,        PathKind::LuaPath,
                               PathKind::DataPath,    PathKind::LuaPathOnSandBox, PathKind::LuaPathOnPkg};

struct PathRow {
    Platform platform;
    bool debug;
    std::array<const char*, 6> paths;  // nullptr: the column does not cover the property
};

TEST(PathTable, EveryColumnInBothModes) {
    // P = "/p", S = "/s" ("file:///s" on Android), D = "/d/Data", name "quillabent", no SD card folder.
    const PathRow rows[] = {
        {Platform::Android,
         false,
         {"/p/quillabent/", "file:///s/", "/p/quillabent/lua/", "", "file:///s/lua/", "file:///s/lua/"}},
        {Platform::Android,
         true,
         {"/pquillabent/", "file:///s/", "/p/quillabent/lua/", "/pquillabent/", "file:///s/lua/",
          "file:///s/lua/"}},
        {Platform::IPhone, false, {"/p/quillabent/", "/s/", "/p/quillabent/lua/", "", "/s/lua/", "/s/lua/"}},
        {Platform::IPhone,
         true,
         {"/squillabent/", "/s/", "/p/quillabent/lua/", "/squillabent/", "/s/lua/", "/s/lua/"}},
        {Platform::WindowsEditor,
         false,
         {"/p/quillabent/", "/s/", "/p/quillabent/lua/", "/p/quillabent/", "/p/quillabent/lua/", "/s/lua/"}},
        {Platform::WindowsEditor,
         true,
         {"/s/", "/s/", "/d/Data/Res/lua/", "/s/", "/d/Data/Res/lua/", "/s/lua/"}},
        {Platform::WindowsPlayer,
         false,
         {"/p/quillabent/", "/s/", "/s/lua/", "/s/", "/p/quillabent/lua/", "/s/lua/"}},
        {Platform::WindowsPlayer, true, {"/s/", "/s/", "/s/lua/", "/s/", "/s/lua/", "/s/lua/"}},
        {Platform::Linux,
         false,
         {"/p/quillabent/", "/s/", "/s/lua/", "/s/", "/p/quillabent/lua/", "/s/lua/"}},
        {Platform::Linux, true, {"/s/", "/s/", "/s/lua/", "/s/", "/s/lua/", "/s/lua/"}},
        {Platform::MacOS,
         false,
         {"/d/quillabent/", nullptr, "/d/quillabent/", "/p/quillabent/", "/d/quillabent/lua/", "/s/lua/"}},
        {Platform::MacOS, true, {"/s/", nullptr, "/d/quillabent/", "/s/", "/s/lua/", "/s/lua/"}},
    };
    for (const PathRow& row : rows) {
        PathInputs in;
        in.platform = row.platform;
        in.debug = row.debug;
        in.persistent = "/p";
        in.streaming = row.platform == Platform::Android ? "file:///s" : "/s";
        in.data = "/d/Data";
        in.name = "quillabent";
        for (size_t i = 0; i < 6; ++i) {
            std::optional<std::string> path = TablePath(kKinds[i], in);
            SCOPED_TRACE(std::string(engine::PlatformName(row.platform)) +
                         (row.debug ? " debug" : " release") + ", property " + std::to_string(i));
            if (row.paths[i]) {
                ASSERT_TRUE(path.has_value());
                EXPECT_EQ(*path, row.paths[i]);
            } else {
                EXPECT_FALSE(path.has_value());
            }
        }
    }
}

TEST(AppVersionOrder, ParsesAndComparesFieldByField) {
    struct Case {
        const char* a;
        const char* b;
        int order;  // sign of a compared with b
    };
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.0.0", "1.2.0", -1}, {"1.2.0", "1.0.0", 1},     {"1.10.0", "1.9.9", 1},
        {"1.0", "1.0.0", -1},  {"2.0", "1.9.9.9", 1},  {"0.0.0.1", "0.0.0.0", 1},
    };
    for (const Case& c : cases) {
        auto a = ParseAppVersion(c.a);
        auto b = ParseAppVersion(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        int order = CompareAppVersions(*a, *b);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
    for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.a", "-1.0", " 1.0", "1.0 "})
        EXPECT_FALSE(ParseAppVersion(bad).has_value()) << "'" << bad << "'";
}

}  // namespace
}  // namespace Scripts
