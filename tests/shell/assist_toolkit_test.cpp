// Scripts.Assist's small services and Utils: conversions, random numbers, the tick count, scene look-ups,
// digests, delayed calls.
#include "ecs/console/my_console.h"
#include "engine/camera.h"
#include "engine/imgui.h"
#include "shell/entry.h"
#include "shell/utils.h"
#include "shell_fixture.h"

namespace Scripts {
namespace {

using GameMain::ECS::Value;
using shelltest::ShellTest;

TEST(AssistConversions, FloatRoundsToTwoDecimalsWithTiesToEven) {
    struct Case {
        Value in;
        float out;
    };
    // 0.125, 0.375 and 0.625 are exact in binary and therefore real ties: 12.5 goes to 12, 37.5 to
    // 38 and 62.5 to 62. 1.005f is stored slightly below 1.005, so it gives 1.0. Numbers in text
    // and booleans are converted first.
    const Case cases[] = {
        {Value(0.125f), 0.12f}, {Value(0.375f), 0.38f}, {Value(-0.125), -0.12f}, {Value(1.005f), 1.0f},
        {Value(2.4567), 2.46f}, {Value(3), 3.0f},       {Value("0.625"), 0.62f}, {Value(true), 1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(Assist::Float(c.in), c.out) << c.in.ToString();
}

TEST(AssistConversions, UidIsTheTextAfterTheLastUnderscore) {
    // Without an underscore the whole text comes back; with one at the very end the result is
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"ab_cd_12", "12"}, {"plain", "plain"}, {"trailing_", ""}, {"_lead", "lead"}, {"", ""}};
    for (auto [in, out] : cases) EXPECT_EQ(Assist::Uid(in), out) << in;
}

TEST(AssistConversions, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    // -400 + 360 = -40 and 370 - 360 = 10. 720 becomes 360 and not 0, because only one turn is
    // taken off. -360 is not beyond a full turn and stays; the wide limits in those rows keep the
    // clamp from hiding this.
    const Case cases[] = {
        {-400, -90, 90, -40}, {370, 0, 360, 10}, {-360, -400, 400, -360}, {720, 0, 500, 360}, {45, 0, 30, 30},
    };
    for (const Case& c : cases) EXPECT_EQ(Assist::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST(AssistRandom, IntegerRangesExcludeTheirEnd) {
    bool seen[3] = {};
    for (int i = 0; i < 2000; ++i) {
        int32_t r = Assist::Random(1, 3);
        // Has to be an ASSERT: `r` is used as an index into `seen` on the next line.
        ASSERT_TRUE(r == 1 || r == 2) << r;
        seen[r] = true;
    }
    // With 2000 draws, the chance that one of two equally likely values never comes up is
    // negligible.
    EXPECT_TRUE(seen[1] && seen[2]);
    // An empty range gives its start. The next line is a range of one value at the lowest integer,
    // where careless arithmetic on the bounds would overflow.
    EXPECT_EQ(Assist::Random(5, 5), 5);
    EXPECT_EQ(Assist::Random(INT32_MIN, INT32_MIN + 1), INT32_MIN);
    for (int i = 0; i < 200; ++i) {
        // The float form may return its upper bound, unlike the integer form.
        float f = Assist::Random(0.5f, 0.75f);
        ASSERT_TRUE(f >= 0.5f && f <= 0.75f) << f;
    }
}

TEST(AssistDigests, MD5OfTextsAndFiles) {
    EXPECT_EQ(Assist::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Assist::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Assist::MD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    qbtest::TempDir dir;
    shelltest::WriteFile(dir / "f.bin", "abc");
    EXPECT_EQ(Assist::Md5file(dir / "f.bin"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Assist::Md5file("file://" + (dir / "f.bin")), "900150983cd24fb0d6963f7d28e17f72");
    // A missing file and a folder must both raise. Another type of exception would not be caught
    // here and would fail the test.
    for (const std::string& bad : {dir / "missing.bin", dir.path()}) {
        try {
            Assist::Md5file(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 matches only at the start, so the rest of the message is left
            // free.
            EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
        }
    }
}

class AssistScene : public ShellTest {};

TEST_F(AssistScene, TickCountStartsAtZeroAndFollowsTheClock) {
    EXPECT_EQ(Utils::GetTickCount(), 0);
    world.RunFrames(6);
    // 6 frames at 60 a second are 0.1 s, which is 100 ticks: a tick is a millisecond.
    EXPECT_EQ(Utils::GetTickCount(), 100);
}

TEST_F(AssistScene, LookUpsAddAndClear) {
    engine::GameObject* root = world.CreateGameObject("root");
    engine::GameObject* a = world.CreateGameObject("a", root->transform());
    engine::GameObject* b = world.CreateGameObject("b", a->transform());
    engine::GameObject* c = world.CreateGameObject("c", root->transform());
    EXPECT_EQ(Assist::Child(root, "a/b"), b);
    EXPECT_EQ(Assist::Child(root->transform(), "c"), c);
    EXPECT_EQ(Assist::Child(root, "missing"), nullptr);
    // Peer searches beside the object it is given: `a` and `c` share the parent `root`.
    EXPECT_EQ(Assist::Peer(a, "c"), c);
    // The cast gives the null a type, so that the form taking a game object is the one called.
    EXPECT_EQ(Assist::Peer(static_cast<engine::GameObject*>(nullptr), "c"), nullptr);

    // Two cameras, so that Add is seen to replace all those present and not just the first.
    b->AddComponent<engine::Camera>();
    b->AddComponent<engine::Camera>();
    EXPECT_EQ(Assist::Get<engine::Camera>(root, "a/b"), b->GetComponent<engine::Camera>());
    engine::Camera* fresh = Assist::Add<engine::Camera>(b);
    // Gives the removal of the old cameras a frame to take effect before they are counted.
    world.RunFrames(1);
    auto cameras = b->GetComponents<engine::Camera>();
    ASSERT_EQ(cameras.size(), 1u) << "Add leaves exactly one, the new one";
    EXPECT_EQ(cameras[0], fresh);
    // With a camera already there, it is returned and no other is added.
    EXPECT_EQ(Utils::AddMissingComponent<engine::Camera>(b), fresh);

    Assist::ClearChild(root->transform());
    world.RunFrames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);
    Assist::ClearChild(nullptr);
}

TEST_F(AssistScene, ScreenPointsMeetThePlaneZeroAndComeBackInUiUnits) {
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    // Neither conversion is handed a camera, so the tag marks the one they are to find.
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    // The centre of a 1080 by 1920 screen. Its ray runs straight ahead from the camera at z = -10
    // and meets the plane z = 0 at the origin.
    engine::Vector3 world0 = Assist::ScreenToScenePos({540, 960, 0});
    EXPECT_NEAR(world0.x, 0, 1e-3);
    EXPECT_NEAR(world0.y, 0, 1e-3);
    EXPECT_NEAR(world0.z, 0, 1e-3);
    // The screen centre is the UI root's centre: with no content scale set, UI units are pixels.
    engine::Vector2 ui = Utils::WorldToUIPoint({0, 0, 0});
    EXPECT_NEAR(ui.x, 540, 1e-2);
    EXPECT_NEAR(ui.y, 960, 1e-2);
}

TEST_F(AssistScene, DelayedCallsAndChainedRoutinesWaitGameTime) {
    Assist* assist = MakeAssist();
    std::vector<std::string> order;
    assist->DelayCall(0.5f, [&] { order.push_back("delay"); });
    // The routine is shared because two Yield calls get it. The first one takes it and runs it;
    // the second finds it taken and goes straight to its callback.
    auto routine = std::make_shared<AssistRoutine>(assist->Delay(0.25f, [&] { order.push_back("inner"); }));
    assist->Yield(routine, [&] { order.push_back("after inner"); });
    assist->Yield(routine, [&] { order.push_back("again"); });  // already taken: only the callback
    world.RunSeconds(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"again"}));
    // Now at 0.6 s: "inner" was due at 0.25 s with "after inner" following it, and "delay" at 0.5
    // s.
    world.RunSeconds(0.4);
    EXPECT_EQ(order, (std::vector<std::string>{"again", "inner", "after inner", "delay"}));
}

TEST_F(AssistScene, TheFrameRateLabelAndTheConsoleButton) {
    Assist* assist = MakeAssist();
    assist->SetIsShowDebug(true);
    Entry::Console = assist->gameObject()->AddComponent<GameMain::ECS::MyConsole>();
    world.RunSeconds(2.5);
    auto& gui = world.Service<engine::GuiService>();
    // The label is looked up by its exact text, so the measured rate has to come out at 60.00.
    const engine::GuiWidget* label = gui.FindWidget("60.00 FPS");
    ASSERT_NE(label, nullptr) << "the headless clock runs at 60 frames a second";
    EXPECT_EQ(label->style.fontSize, 20);
    EXPECT_NEAR(label->rect.y, 100, 10);
    EXPECT_NEAR(label->rect.x, 1080 / 4, 10);
    ASSERT_TRUE(gui.PressButton("调试"));
    world.RunFrames(2);
    EXPECT_TRUE(Entry::Console->Visible);
    // The console pointer is static and would otherwise carry over into the next test.
    Entry::Console = nullptr;
}

}  // namespace
}  // namespace Scripts
