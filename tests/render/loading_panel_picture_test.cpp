// The loading panel as the real executable draws it headless: the frame where the log says the bar is at
// half is written as PNG, and the picture must hold the bar's two colours on either side of the half,
// the percentage over the bar, and the title's text inside the title's rectangle — the rectangles read
// from the panel's own package and placed by the content scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/texture.h"
#include "render/frame_capture.h"
#include "render_fixture.h"
#include "support/file_text.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Rect;

constexpr int kWidth = 540, kHeight = 960;
// The game's design size (settings::AppConst); the panel fills the screen and scales by the smaller ratio.
constexpr float kDesignWidth = 750, kDesignHeight = 1334;

using qbtest::ReadFile;

// A child of the loading panel in screen pixels.
Rect PanelRect(const nlohmann::json& panel, const std::string& name) {
    const float scale = std::min(kWidth / kDesignWidth, kHeight / kDesignHeight);
    for (const auto& child : panel["children"])
        if (child.value("name", "") == name)
            return {child.value("x", 0.0f) * scale, child.value("y", 0.0f) * scale,
                    child.value("width", 0.0f) * scale, child.value("height", 0.0f) * scale};
    ADD_FAILURE() << "the panel has no " << name;
    return {};
}

Rect Inset(Rect r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

TEST(LoadingPanelPicture, BarAndTitleAreDrawnInsideTheirRectangles) {
    qbtest::TempDir dir;
    const std::string package = dir / "package", shots = dir / "shots";
    ASSERT_TRUE(qbtest::PackSampleGame(package));
    qbtest::GameLog run = qbtest::RunQuillabent(
        QB_QUILLABENT, "--data '" + (dir / "data") + "' --package '" + package +
                           "' --screen 540x960 --frames 60 " + "--screenshot-every 1 '" + shots + "'");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    const int half = run.FindStart("Loading  50% ");
    ASSERT_GE(half, 0) << run.Text();
    const std::string title = run.lines[half].message.substr(std::string("Loading  50% ").size());
    EXPECT_EQ(title, "正在加载脚本...");

    const std::string file = shots + "/" + render::FrameFileName(run.lines[half].frame);
    std::string error;
    auto picture = engine::Texture2D::Decode(ReadFile(file), &error);
    ASSERT_TRUE(picture) << file << ": " << error;
    ASSERT_EQ(picture->width(), kWidth);
    ASSERT_EQ(picture->height(), kHeight);

    const nlohmann::json pkg =
        nlohmann::json::parse(ReadFile(std::string(QB_SOURCE_DIR) + "/game/ui/loading/Loading.uipkg.json"));
    const nlohmann::json& panel = pkg["components"]["LoadingPanel"];
    const Rect bar = PanelRect(panel, "ProgressBar"), titleRect = PanelRect(panel, "LoadingTitle");

    // The filled half in the bar's colour, the rest in the back's; the percentage in the middle between.
    const Rect filled = Inset({bar.x, bar.y, bar.width * 0.4f, bar.height}, 2);
    const Rect empty = Inset({bar.x + bar.width * 0.6f, bar.y, bar.width * 0.4f, bar.height}, 2);
    EXPECT_EQ(rendertest::Share(*picture, filled, {0xF5, 0xB9, 0x42}, 3), 1.0f);
    EXPECT_EQ(rendertest::Share(*picture, empty, {0x1D, 0x25, 0x40}, 3), 1.0f);
    auto white = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const Rect percent = rendertest::Bounds(*picture, white, bar);
    EXPECT_GT(percent.width, 15) << "no percentage drawn over the bar";
    EXPECT_NEAR(percent.center().x, bar.center().x, 4);

    // The title: white text inside its rectangle, centred, and none beside it on the same rows.
    const Rect text = rendertest::Bounds(*picture, white, titleRect);
    EXPECT_GT(text.width, 60) << "no title drawn";
    EXPECT_NEAR(text.center().x, titleRect.center().x, 6);
    EXPECT_EQ(rendertest::Count(*picture, {0, titleRect.y, titleRect.x - 1, titleRect.height}, white), 0);
    EXPECT_EQ(
        rendertest::Count(*picture, {titleRect.xMax() + 1, titleRect.y, kWidth, titleRect.height}, white), 0);
}

}  // namespace
