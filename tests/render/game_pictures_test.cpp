// The sample game's key moments as the real executable draws them headless: one run of the tour (no
// backend, so no login) keeps its pictures, and each picture must hold what the game shows at that
// moment — the Translate cards where the camera puts their slots, in their templates' colours, each with
// its label, the tapped card under the tap point; the museum behind its own camera; the combat HUD's
// widgets inside their rectangles over the arena's sky, with the road's cameras switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/texture.h"
#include "render_fixture.h"
#include "sample_scene.h"
#include "support/file_text.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector3;
using nlohmann::json;
using rendertest::ComponentFields;
using rendertest::HexColour;
using rendertest::SampleJson;
using rendertest::SceneObject;

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDesignWidth = 750, kDesignHeight = 1334;

using qbtest::ReadFile;

// Hue in degrees and saturation of a colour: lighting scales a face's colour, it keeps its hue.
float Hue(Color32 c) {
    const float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    if (d <= 0) return 0;
    float h = hi == r ? std::fmod((g - b) / d, 6.f) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
float Saturation(Color32 c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi == 0 ? 0 : float(hi - lo) / hi;
}
bool SameHue(Color32 a, Color32 b) {
    const float d = std::fabs(Hue(a) - Hue(b));
    return std::min(d, 360 - d) < 12 && std::fabs(Saturation(a) - Saturation(b)) < 0.25f;
}

// A colour field of an object's component, the object found by name below `root`.
Color32 Colour(const json& root, const std::string& name, const std::string& type, const char* field) {
    const json* object = SceneObject(root, name);
    EXPECT_NE(object, nullptr) << "no " << name;
    return object ? HexColour(ComponentFields(*object, type).value(field, "#000000")) : Color32{};
}

Rect Inset(Rect r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// A UI package child in screen pixels (the panel fills the screen at the smaller ratio).
Rect DesignRect(const json& child) {
    const float s = std::min(kWidth / kDesignWidth, kHeight / kDesignHeight);
    return {child.value("x", 0.f) * s, child.value("y", 0.f) * s, child.value("width", 0.f) * s,
            child.value("height", 0.f) * s};
}

class GamePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new qbtest::TempDir;
        const std::string package = *dir / "package";
        ASSERT_TRUE(qbtest::PackSampleGame(package));
        run = new qbtest::GameLog(qbtest::RunAndroid(QB_QUILLABENT, package, *dir / "data",
                                                     "--screen 540x960 --script-setting tour=1"));
        ASSERT_EQ(run->exitCode, 0) << run->Text();
        const std::regex named(R"(^\[Tour\] picture (\d+-(.+)\.png)$)");
        for (const qbtest::GameLine& l : run->lines) {
            std::smatch m;
            if (std::regex_match(l.message, m, named) && !pictures.count(m[2])) pictures[m[2]] = m[1];
        }
    }
    static void TearDownTestSuite() {
        delete run;
        delete dir;
    }

    // The tour's first picture of a moment.
    std::shared_ptr<engine::Texture2D> Picture(const std::string& moment) {
        auto it = pictures.find(moment);
        if (it == pictures.end()) {
            ADD_FAILURE() << "the tour kept no picture of " << moment << "\n" << run->Text();
            return nullptr;
        }
        std::string error;
        auto picture = engine::Texture2D::Decode(ReadFile(*dir / ("data/screenshots/" + it->second)), &error);
        EXPECT_TRUE(picture) << it->second << ": " << error;
        if (picture) {
            EXPECT_EQ(picture->width(), kWidth);
            EXPECT_EQ(picture->height(), kHeight);
        }
        return picture;
    }

    static qbtest::TempDir* dir;
    static qbtest::GameLog* run;
    static std::map<std::string, std::string> pictures;
};

qbtest::TempDir* GamePictures::dir = nullptr;
qbtest::GameLog* GamePictures::run = nullptr;
std::map<std::string, std::string> GamePictures::pictures;

TEST_F(GamePictures, TheRoadShowsTheChestAndTheCardsWithTheirLabelsAndTheTappedCardUnderTheFinger) {
    auto picture = Picture("translate-cards");
    ASSERT_TRUE(picture);
    const json scene = SampleJson("game/package/first_scene.json")["objects"][0];

    // The road's sky: the background camera's clear colour, exactly, above the hills.
    const Color32 sky = Colour(scene, "Camera_BG", "Engine.Camera", "backgroundColor");
    EXPECT_GT(rendertest::Share(*picture, {300, 20, 200, 60}, sky, 0), 0.99f);

    const rendertest::SceneView view(scene, "Camera", kWidth, kHeight);
    auto onScreen = [&](Vector3 world) { return view.PictureOf(world); };

    // Four cards on their slots, each in one of the templates' colours with its label in the lower part.
    std::vector<Color32> kinds;
    for (int k = 1; k <= 4; ++k)
        kinds.push_back(Colour(*SceneObject(scene, "Cards_" + std::to_string(k)), "Model",
                               "Engine.MeshRenderer", "color"));
    std::vector<Rect> cards;
    for (int slot = 1; slot <= 4; ++slot) {
        const Vector3 at =
            rendertest::ObjectPosition(*SceneObject(scene, "CardsPos_" + std::to_string(slot)));
        const engine::Vector2 lo = onScreen(at + Vector3(-0.5f, 0.65f, 0)),
                              hi = onScreen(at + Vector3(0.5f, -0.65f, 0));
        const Rect card{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        cards.push_back(card);
        const engine::Vector2 middle = onScreen(at + Vector3(0, 0.35f, 0));  // beside the question mark
        const Color32 seen = picture->GetPixel(static_cast<int>(middle.x) - 12, static_cast<int>(middle.y));
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [&](Color32 k) { return SameHue(seen, k); });
        ASSERT_NE(kind, kinds.end()) << "slot " << slot << " shows no card colour";
        EXPECT_GT(rendertest::Count(*picture, Inset(card, 3), [&](Color32 c) { return SameHue(c, *kind); }),
                  0.6f * card.width * card.height)
            << "slot " << slot;
        // The label "X<value>": pixels of another colour around the label's place, inside the card.
        const engine::Vector2 label = onScreen(at + Vector3(0, -0.45f, -0.06f));
        const Rect labelArea{card.x + 4, label.y - card.height * 0.12f, card.width - 8, card.height * 0.24f};
        const Rect text = rendertest::Bounds(
            *picture, [&](Color32 c) { return !SameHue(c, *kind) && std::abs(c.r - seen.r) > 60; },
            labelArea);
        EXPECT_GT(text.width, card.width * 0.15f) << "slot " << slot << ": no label drawn";
        EXPECT_NEAR(text.center().x, label.x, card.width * 0.12f)
            << "slot " << slot << ": the label is centred";
    }

    // The Translate chest on the road below the cards: brown, of low saturation.
    const engine::Vector2 chest =
        onScreen(rendertest::ObjectPosition(*SceneObject(scene, "NodeGuide")) + Vector3(0, 0.2f, -0.5f));
    const Color32 wood = picture->GetPixel(static_cast<int>(chest.x), static_cast<int>(chest.y));
    EXPECT_TRUE(SameHue(wood, HexColour("#A1887F")))
        << int(wood.r) << "," << int(wood.g) << "," << int(wood.b);

    // The tap after the picture landed on a card, and on the card the game says was clicked.
    const qbtest::GameLine* tap = run->FindPart("[AutoPlay] tap card ");
    ASSERT_NE(tap, nullptr);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(tap->message, m, std::regex(R"(at \((\d+), (\d+)\))")));
    const int x = std::stoi(m[1]), y = kHeight - std::stoi(m[2]);
    const auto under = std::find_if(cards.begin(), cards.end(), [&](const Rect& r) {
        return r.Contains({float(x), float(y)});
    });
    EXPECT_NE(under, cards.end()) << "the tap point is on no card";
    const qbtest::GameLine* click = run->FindPart("click object = Cards_");
    ASSERT_NE(click, nullptr);
    const int clicked = click->message[std::string("[Scripts]click object = Cards_").size()] - '0';
    ASSERT_TRUE(clicked >= 1 && clicked <= 4) << click->message;
    EXPECT_TRUE(SameHue(picture->GetPixel(x, y), kinds[clicked - 1]))
        << "the clicked card is the one under the finger";
}

TEST_F(GamePictures, TheMuseumIsShownByItsOwnCameraWithItsVisitors) {
    auto picture = Picture("museum");
    ASSERT_TRUE(picture);
    const json scene = SampleJson("game/package/first_scene.json")["objects"][0];
    const Color32 hall = Colour(scene, "Camera_Museum", "Engine.Camera", "backgroundColor");
    const Color32 sky = Colour(scene, "Camera_BG", "Engine.Camera", "backgroundColor");
    EXPECT_GT(rendertest::Share(*picture, {320, 10, 200, 60}, hall, 0), 0.99f)
        << "the museum camera's clear colour";
    EXPECT_EQ(rendertest::CountNear(*picture, {0, 0, kWidth, kHeight}, sky, 0), 0) << "no road camera draws";
    // The red carpet runs up the middle of the hall's floor.
    EXPECT_GT(rendertest::Count(*picture, {kWidth / 2 - 20, kHeight - 200, 40, 150},
                                [](Color32 c) {
                                    return SameHue(c, {183, 28, 28, 255});
                                }),
              40 * 150 * 0.9f);
    // Visitors: the colour of at least one of the four visitor models.
    int visitors = 0;
    for (const char* model : {"Npc_1_body", "Npc_2_body", "Npc_3_body", "Npc_4_body"}) {
        const Color32 body = Colour(scene, model, "Engine.MeshRenderer", "color");
        visitors += rendertest::Count(*picture, {0, 0, kWidth, kHeight},
                                      [&](Color32 c) { return SameHue(c, body) && Saturation(c) > 0.3f; });
    }
    EXPECT_GT(visitors, 50) << "no visitor in the hall";
}

TEST_F(GamePictures, TheCombatHudSitsOverTheArenaWithTheRoadOutOfSight) {
    auto picture = Picture("combat");
    ASSERT_TRUE(picture);
    const json hud = SampleJson("game/combat/Fighting.uipkg.json")["components"]["FightingPanel"];
    auto child = [&](const std::string& name) -> const json& {
        for (const json& c : hud["children"])
            if (c["name"] == name) return c;
        ADD_FAILURE() << "no " << name;
        return hud;
    };
    auto colourOf = [&](const json& widget, const std::string& part) {
        for (const json& c : widget["children"])
            if (c["name"] == part) return HexColour(c["color"]);
        ADD_FAILURE() << "no " << part;
        return Color32{};
    };

    // The health bar: its bar and back colours fill its rectangle, some health on the left.
    const json& hp = child("HpProgressBar");
    const Rect bar = Inset(DesignRect(hp), 2);
    const Color32 fill = colourOf(hp, "bar"), back = colourOf(hp, "back");
    EXPECT_GT(rendertest::Count(*picture, bar,
                                [&](Color32 c) {
                                    return rendertest::Near(c, fill, 3) || rendertest::Near(c, back, 3) ||
                                           c.r > 200;
                                }),
              bar.width * bar.height * 0.9f);
    EXPECT_GT(rendertest::Share(*picture, {bar.x, bar.y, 6, bar.height}, fill, 3), 0.9f);
    // The buttons: their backs in their rectangles, their titles in white inside them.
    for (const char* name : {"BtnGun1", "BtnGun2", "BtnBigFire", "BtnReload", "BtnJump"}) {
        const json& button = child(name);
        const Rect r = DesignRect(button);
        EXPECT_GT(rendertest::Share(*picture, Inset(r, 3), colourOf(button, "back"), 3), 0.6f) << name;
        const Rect title = rendertest::Bounds(
            *picture, [](Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }, r);
        EXPECT_GT(title.width, 8) << name << ": no title";
    }
    // The arena's sky between the HUD's rows, from the player's own camera; none of the road's.
    const json player = SampleJson("game/combat/Player.json")["object"];
    const Color32 arenaSky = Colour(player, "ViewCamera", "Engine.Camera", "backgroundColor");
    EXPECT_GT(
        rendertest::Share(*picture, DesignRect({{"x", 120}, {"y", 260}, {"width", 500}, {"height", 80}}),
                          arenaSky, 0),
        0.8f);
    const json scene = SampleJson("game/package/first_scene.json")["objects"][0];
    const Color32 roadSky = Colour(scene, "Camera_BG", "Engine.Camera", "backgroundColor");
    EXPECT_EQ(rendertest::CountNear(*picture, {0, 0, kWidth, kHeight}, roadSky, 0), 0)
        << "the road's cameras are off";
}

}  // namespace
