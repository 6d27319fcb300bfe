// The root's content scale factor and logical size from a design size, screen points in UI units, and a
// full-screen panel that follows the root when the screen changes.
#include <gtest/gtest.h>

#include <memory>

#include "ui/ui_component.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

struct ScaleCase {
    int screenW, screenH;
    int designW, designH;  // as the start-up chain hands them over
    ScreenMatchMode mode;
    float factor;
    float rootW, rootH;
};

class ContentScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ContentScale, FactorAndLogicalSizeFollowTheDesignSize) {
    const ScaleCase& c = GetParam();
    engine::WorldSettings settings;
    settings.screenWidth = c.screenW;
    settings.screenHeight = c.screenH;
    qbtest::HeadlessWorld world(settings);
    UiRoot& root = UiRoot::inst();
    root.SetContentScaleFactor(c.designW, c.designH, c.mode);
    EXPECT_FLOAT_EQ(root.contentScaleFactor(), c.factor);
    EXPECT_NEAR(root.width(), c.rootW, 0.01f);
    EXPECT_NEAR(root.height(), c.rootH, 0.01f);
    EXPECT_EQ(root.designResolution(), engine::Vector2(float(c.designW), float(c.designH)));
}

// Single-precision quotients: 2340/1624 = 1.44088, 1920/1334 = 1.43928, 2040/1416 = 1.44068, 1280/1334 =
// 0.95952.
INSTANTIATE_TEST_SUITE_P(
    Screens, ContentScale,
    ::testing::Values(
        // Taller than the design: the design grew to the screen's aspect, the width decides.
        ScaleCase{1080, 2340, 750, 1624, ScreenMatchMode::MatchWidthOrHeight, 1.44f, 750.0f, 1625.0f},
        ScaleCase{1080, 2040, 750, 1416, ScreenMatchMode::MatchWidthOrHeight, 1.44f, 750.0f, 1416.6666f},
        // Slightly wider than the design: the height decides and the whole design stays on screen.
        ScaleCase{1080, 1920, 750, 1334, ScreenMatchMode::MatchWidthOrHeight, 1920.0f / 1334.0f, 750.3748f,
                  1334.0f},
        ScaleCase{720, 1280, 750, 1334, ScreenMatchMode::MatchWidthOrHeight, 1280.0f / 1334.0f, 750.3748f,
                  1334.0f},
        ScaleCase{1080, 1920, 750, 1334, ScreenMatchMode::MatchWidth, 1.44f, 750.0f, 1333.3333f},
        ScaleCase{1080, 2340, 750, 1334, ScreenMatchMode::MatchHeight, 2340.0f / 1334.0f, 615.6923f,
                  1334.0f}));

class RootUnits : public uitest::UiTest {
protected:
    static engine::WorldSettings Phone() {
        engine::WorldSettings s;
        s.screenWidth = 1080;
        s.screenHeight = 2340;
        return s;
    }
    RootUnits() : UiTest(Phone()) { root.SetContentScaleFactor(750, 1624); }
};

TEST_F(RootUnits, ScreenPointsBecomeUIUnitsWithYDownwards) {
    struct {
        engine::Vector2 screen, ui;
    } cases[] = {
        {{0, 2340}, {0, 0}},              // top-left corner
        {{1080, 0}, {750, 1625}},         // bottom-right corner
        {{540, 2340 - 144}, {375, 100}},  // 144 px below the top edge is 100 units
    };
    for (const auto& c : cases) {
        engine::Vector2 got = root.ScreenToUI(c.screen);
        EXPECT_NEAR(got.x, c.ui.x, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(got.y, c.ui.y, 1e-3f) << c.screen.x << "," << c.screen.y;
        engine::Vector2 back = root.UIToScreen(c.ui);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    }
    // The stage's touch position, made local to the root, is the same point.
    engine::Vector2 stage = Stage::inst().ScreenToStage({540, 2340 - 144});
    EXPECT_NEAR(root.GlobalToLocal(stage).y, 100.0f, 1e-3f);
}

TEST_F(RootUnits, FullScreenPanelFollowsTheRootWhenTheScreenChanges) {
    auto panel = std::make_shared<UiComponent>();
    auto strip = std::make_shared<UiComponent>();  // a child bound to the panel's width only
    strip->SetSize(700, 40);
    panel->AddChild(strip);
    panel->MakeFullScreen();
    strip->AddRelation(panel.get(), RelationType::Width);
    root.AddChild(panel);
    panel->AddRelation(&root, RelationType::Size);
    EXPECT_EQ(panel->size(), root.size());

    world.SetScreenSize(1080, 1920);  // the factor is now 1920/1624 by height
    world.RunFrames(1);
    EXPECT_NEAR(root.height(), 1624.0f, 1e-2f);
    EXPECT_NEAR(panel->width(), root.width(), 1e-2f);
    EXPECT_NEAR(panel->height(), root.height(), 1e-2f);
    EXPECT_NEAR(strip->width(), 700.0f + (root.width() - 750.0f), 1e-2f);
    EXPECT_EQ(strip->height(), 40.0f);
}

TEST_F(RootUnits, RelationCycleChangesEachSideOnce) {
    auto a = std::make_shared<UiComponent>();
    auto b = std::make_shared<UiComponent>();
    a->SetSize(100, 100);
    b->SetSize(50, 50);
    a->AddRelation(b.get(), RelationType::Size);
    b->AddRelation(a.get(), RelationType::Size);
    a->SetSize(110, 100);
    EXPECT_EQ(a->size(), engine::Vector2(110, 100));
    EXPECT_EQ(b->size(), engine::Vector2(60, 50));
}

TEST_F(RootUnits, UnusableDesignSizeIsRefused) {
    root.SetContentScaleFactor(0, 1334);
    EXPECT_TRUE(log.Contains("design size 0x1334 refused"));
    EXPECT_FLOAT_EQ(root.contentScaleFactor(), 1.44f);
}

}  // namespace
