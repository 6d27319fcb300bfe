// The window under a real X server (Xvfb): quillabent --window opens with the road waiting for a pick
// (autoplay off); a mouse click sent through the X server (xdotool) on a Translate card reaches the game
// as a touch at the matching screen point and picks that card; once the road waits again (the paper
// sheet at the old man's box) the frame on the X screen is the frame the renderer read back; and Escape
// sent as a key is the back key that quits the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/texture.h"
#include "render_fixture.h"
#include "sample_scene.h"
#include "support/file_text.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

using qbtest::ReadFile;

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null").c_str()) == 0;
}

// An X window dump (xwd) of a true-colour screen as a picture; null when it is not one.
std::shared_ptr<engine::Texture2D> ReadXwd(const std::string& bytes) {
    auto card = [&](size_t i) -> uint32_t {
        if (i * 4 + 4 > bytes.size()) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t headerSize = card(0), format = card(2), width = card(4), height = card(5),
                   byteOrder = card(7);
    const uint32_t bitsPerPixel = card(11), bytesPerLine = card(12),
                   masks[3] = {card(14), card(15), card(16)};
    const uint32_t colours = card(19);
    // Pixels are packed at their bit size; lines may be longer than their pixels.
    const uint32_t stride = bitsPerPixel / 8;
    if (format != 2 || (stride != 3 && stride != 4) || width == 0 || height == 0 ||
        bytesPerLine < width * stride)
        return nullptr;
    const size_t pixels = headerSize + size_t(colours) * 12;
    if (pixels + size_t(bytesPerLine) * height > bytes.size()) return nullptr;
    auto picture = std::make_shared<engine::Texture2D>(static_cast<int>(width), static_cast<int>(height));
    auto channel = [](uint32_t value, uint32_t mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<uint8_t>((value >> shift) & 0xFF);
    };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(bytes.data()) + pixels + y * bytesPerLine + x * stride;
            uint32_t v = 0;
            for (uint32_t k = 0; k < stride; ++k)
                v |= uint32_t(p[k]) << (8 * (byteOrder == 0 ? k : stride - 1 - k));
            picture->SetPixel(static_cast<int>(x), static_cast<int>(y),
                              {channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2])});
        }
    return picture;
}

// The mean colour of a part of a picture given in fractions of its size.
engine::Color MeanColour(const engine::Texture2D& p, float fx0, float fy0, float fx1, float fy1, int ox = 0,
                         int oy = 0, int w = -1, int h = -1) {
    if (w < 0) w = p.width(), h = p.height();
    const int x0 = ox + static_cast<int>(fx0 * w), x1 = ox + static_cast<int>(fx1 * w);
    const int y0 = oy + static_cast<int>(fy0 * h), y1 = oy + static_cast<int>(fy1 * h);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const engine::Color32 c = p.GetPixel(x, y);
            r += c.r, g += c.g, b += c.b;
        }
    return n ? engine::Color(r / n / 255, g / n / 255, b / n / 255) : engine::Color();
}

TEST(Window, AClickThroughTheXServerIsATouchAndTheScreenShowsTheRenderedFrame) {
    for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is missing (packages xvfb, xdotool, x11-apps)";
    qbtest::TempDir dir;
    const std::string package = dir / "package";
    ASSERT_TRUE(qbtest::PackSampleGame(package));
    // Where the first card's slot is, as a share of the screen (the window scales the screen).
    const nlohmann::json scene = rendertest::SampleJson("game/package/first_scene.json")["objects"][0];
    const engine::Vector2 card =
        rendertest::SceneView(scene, "Camera", 540, 960)
            .PictureOf(rendertest::ObjectPosition(*rendertest::SceneObject(scene, "CardsPos_1")));
    const int fx = static_cast<int>(card.x / 540 * 10000), fy = static_cast<int>(card.y / 960 * 10000);
    // Waits for a log line (at most a minute).
    auto waitFor = [&](const std::string& text) {
        return "for i in $(seq 600); do grep -qF '" + text + "' '" + (dir / "log.txt") +
               "' && break; sleep 0.1; done\n";
    };
    const std::string script = dir / "drive.sh";
    // Under AddressSanitizer the window's run is not checked for leaks: Mesa's GLX driver keeps
    // allocations for the life of the process and is unloaded before the leak check, which then cannot
    // name it to leave it out.
    std::ofstream(script) << "set -e\n"
                          << "export ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"\n"
                          << "'" << QB_QUILLABENT << "' --window --screen 540x960 --seconds 120 --data '"
                          << (dir / "data") << "' --package '" << package
                          << "' --script-setting autoplay=0 --record '" << (dir / "input.txt")
                          << "' --screenshot '" << (dir / "last.png") << "' > '" << (dir / "log.txt")
                          << "' 2>&1 &\n"
                          << "pid=$!\n"
                          << "wid=$(xdotool search --sync --onlyvisible --name Quillabent | head -1)\n"
                          << "eval $(xdotool getwindowgeometry --shell $wid)\n"
                          << "echo \"$X $Y $WIDTH $HEIGHT\" > '" << (dir / "geometry.txt") << "'\n"
                          << waitFor("[Road] initTranslateModule") << "sleep 0.5\n"
                          << "xdotool mousemove --window $wid $((WIDTH * " << fx << " / 10000)) $((HEIGHT * "
                          << fy << " / 10000)) click 1\n"
                          << "echo \"$((WIDTH * " << fx << " / 10000)) $((HEIGHT * " << fy
                          << " / 10000))\" > '" << (dir / "click.txt") << "'\n"
                          << waitFor("[Paper] StartGame") << "sleep 1\n"
                          << "xwd -root -silent > '" << (dir / "screen.xwd") << "'\n"
                          << "xdotool windowfocus --sync $wid || true\n"
                          << "xdotool key --window $wid Escape\n"
                          << "wait $pid\n";
    const int status =
        std::system(("timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + script + "'").c_str());
    const std::string log = ReadFile(dir / "log.txt");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("[Game] back key: the game quits"), std::string::npos) << log;

    int wx = 0, wy = 0, ww = 0, wh = 0;
    std::istringstream(ReadFile(dir / "geometry.txt")) >> wx >> wy >> ww >> wh;
    ASSERT_GT(ww, 100);
    // The window keeps the screen's shape.
    EXPECT_NEAR(static_cast<double>(wh) / ww, 960.0 / 540.0, 0.01);

    // The click is a touch of finger 0 at the same place of the game's screen (y up from the bottom),
    // and it picked a card.
    int cx = 0, cy = 0;
    std::istringstream(ReadFile(dir / "click.txt")) >> cx >> cy;
    const double sx = (cx + 0.5) * 540 / ww, sy = 960 - (cy + 0.5) * 960 / wh;
    EXPECT_NE(log.find("[Scripts]click object = Cards_"), std::string::npos) << log;
    EXPECT_NE(log.find("[Road] onTranslateGameSucc"), std::string::npos) << log;
    std::istringstream recorded(ReadFile(dir / "input.txt"));
    bool began = false, ended = false;
    for (std::string line; std::getline(recorded, line);) {
        std::istringstream words(line);
        std::string frame, kind, finger, phase;
        double x = 0, y = 0;
        if (!(words >> frame >> kind >> finger >> phase >> x >> y) || kind != "touch") continue;
        EXPECT_NEAR(x, sx, 1.5) << line;
        EXPECT_NEAR(y, sy, 1.5) << line;
        began |= phase == "began";
        ended |= phase == "ended";
    }
    EXPECT_TRUE(began && ended) << ReadFile(dir / "input.txt");

    // The X screen shows the frame the renderer read back, the road waiting at the paper sheet: the
    // same colours cell by cell (the frame-rate label's cells may differ: it counts real frames).
    auto screen = ReadXwd(ReadFile(dir / "screen.xwd"));
    ASSERT_TRUE(screen);
    std::string error;
    auto rendered = engine::Texture2D::Decode(ReadFile(dir / "last.png"), &error);
    ASSERT_TRUE(rendered) << error;
    const int columns = 9, rows = 16;
    int differing = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float x0 = float(c) / columns, x1 = float(c + 1) / columns, y0 = float(r) / rows,
                        y1 = float(r + 1) / rows;
            const engine::Color a = MeanColour(*screen, x0, y0, x1, y1, wx, wy, ww, wh);
            const engine::Color b = MeanColour(*rendered, x0, y0, x1, y1);
            const float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            differing += d > 0.04f ? 1 : 0;
        }
    EXPECT_LE(differing, 3) << "of " << columns * rows << " cells";
}

}  // namespace
