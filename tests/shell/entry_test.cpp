// The start-up component's own behaviour (background count, the backend login), and the two panels
// built from the sample game's "Loading" package.
#include "shell/entry.h"

#include <filesystem>

#include "ecs/console/my_console.h"
#include "engine/audio_source.h"
#include "sdk/entry_hooks.h"
#include "services/sound_mgr.h"
#include "settings/app_const.h"
#include "shell/panels.h"
#include "shell/shutdown.h"
#include "shell/startup_steps.h"
#include "shell/ui_scale.h"
#include "shell_fixture.h"
#include "ui/stage.h"
#include "ui/ui_button.h"
#include "ui/ui_component.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_root.h"

namespace Scripts {
namespace {

using shelltest::ShellTest;

// Entry keeps its state in static members, so TearDown has to undo what a test leaves there. The
// shell is shut down first, then the UI packages are removed, and the base fixture goes last.
class EntryTest : public ShellTest {
protected:
    void TearDown() override {
        ShutDownShell();
        ui::UiPackage::RemoveAllPackages();
        // Tests compare this count with fixed numbers, so each one must start from zero.
        Entry::LoginTime = 0;
        ShellTest::TearDown();
    }
    // The start-up object with an empty package: the chain runs as far as the missing manifests let it.
    Entry* MakeEntry() {
        engine::GameObject* go = world.CreateGameObject("Entry");
        Entry* entry = go->AddComponent<Entry>();
        world.RunFrames(5);
        return entry;
    }
};

TEST_F(EntryTest, BackgroundAndForegroundCountTheLoginTime) {
    MakeEntry();
    for (int i = 0; i < 3; ++i) {
        world.SetPaused(true);
        world.SetPaused(false);
    }
    // The count goes up once for each round trip, not for each of the two events, and both
    // messages of the third round carry the same number.
    EXPECT_EQ(Entry::LoginTime, 3);
    EXPECT_EQ(log.Count("[Scripts]后台关闭3"), 1);
    EXPECT_EQ(log.Count("[Scripts]后台开启3"), 1);
}

TEST_F(EntryTest, TheBackendLoginRunsOnceAndNeverLogsTheAccountPass) {
    Entry* entry = MakeEntry();
    const std::string pass = "PASS-6f1c2b-SECRET";
    // The raw string is split to insert the pass, so the same text can be searched for in the log
    // afterwards.
    settings::AppConst::PlayerInfo =
        R"({"result":{"accountPass":")" + pass + R"(","avatarUrl":"https://img.example/a.png"}})";
    entry->OnLoginZOBL();
    // The second call must do nothing: the avatar line, logged once per login, is counted below.
    entry->OnLoginZOBL();
    world.RunFrames(5);
    EXPECT_TRUE(entry->LoginDone);
    EXPECT_EQ(log.Count("[Scripts]111111111111Entry avatarUrl:https://img.example/a.png"), 1);
    // Searched after the extra frames, so lines logged later than the calls themselves are covered
    // too.
    for (const std::string& line : log.messages()) {
        EXPECT_EQ(line.find(pass), std::string::npos) << line;
        EXPECT_EQ(line.find(settings::AppConst::PlayerInfo), std::string::npos) << line;
    }
}

// A login runs the loading stage again in the same process: the managers made anew there find the
// bundles already loaded, and the run keeps one console and one console file.
TEST_F(EntryTest, AfterALoginSoundsPlayAndTheConsoleFileKeepsTheFirstPassLines) {
    // These files have to exist before MakeEntry, because the chain looks for them as it starts.
    // With them in place it gets as far as making the sound manager and the console, which the
    // ASSERT below confirms.
    shelltest::WriteFile(Package() + "files.txt", "");
    shelltest::WriteZip(Assist::SandBoxPath() + "sound.abpack",
                        {{"Assets/Res/Sound/click.mp3",
                          shelltest::ReadFile(std::string(QB_SOURCE_DIR) + "/game/sound/click.mp3")}});
    Entry* entry = MakeEntry();
    ASSERT_TRUE(Entry::SoundMgr && Entry::Console);
    // Keeps the first pass's console for comparison with the one found after the second pass.
    engine::Ref<GameMain::ECS::MyConsole> console = Entry::Console;
    engine::Log::Info("said before the login");
    // Reads the file from disk on each call, so it sees only what the console has really written
    // out.
    auto inFile = [](const std::string& text) {
        return shelltest::ReadFile(GameMain::ECS::MyConsole::OutLogPath()).find(text) != std::string::npos;
    };
    // The line need not reach the file at once. The loop stops as soon as it is there and gives up
    // after 300 frames, or 5 s.
    for (int i = 0; i < 300 && !inFile("said before the login"); ++i) world.RunFrames(1);
    ASSERT_TRUE(inFile("said before the login"));

    // The second pass of the loading stage, on the same component and without any restart.
    entry->OnLoading();
    world.RunFrames(5);
    ASSERT_TRUE(Entry::SoundMgr->isBundleLoaded());
    Entry::SoundMgr->PlaySound("click");
    // Counts the sources that are playing this clip; a sound started twice would give 2.
    int playing = 0;
    for (engine::AudioSource* source : entry->gameObject()->GetComponents<engine::AudioSource>())
        if (source->isPlaying() && source->clip() && source->clip()->name() == "click") ++playing;
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(Entry::Console.get(), console.get());
    EXPECT_EQ(entry->gameObject()->GetComponents<GameMain::ECS::MyConsole>().size(), 1u);
    // Gives the console time to write again. If the second pass had started the file afresh, the
    // early line would be gone.
    world.RunFrames(100);
    EXPECT_TRUE(inFile("said before the login"));
}

// The panels need the real "Loading" package, so it is zipped from the sample game's folder with
// plain file names as asset names, then added before any panel is made. `holder` is the object the
// panels are attached to.
class PanelTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string folder = std::string(QB_SOURCE_DIR) + "/game/ui/loading";
        std::map<std::string, std::string> assets;
        for (const auto& file : std::filesystem::directory_iterator(folder))
            assets[file.path().filename().string()] = shelltest::ReadFile(file.path().string());
        shelltest::WriteZip(dir / "loading.abpack", assets);
        auto bundle = engine::AssetBundle::LoadFromFile(dir / "loading.abpack");
        ASSERT_TRUE(bundle);
        ASSERT_NE(ui::UiPackage::AddPackage(bundle), nullptr);
        SetUpUiScale();
        holder = world.CreateGameObject("PanelMgr");
    }
    void TearDown() override {
        ui::UiPackage::RemoveAllPackages();
        // Empty hooks undo ConnectStartUpHooks, which would otherwise stay in force for later
        // tests.
        sdk::SetEntryHooks({});
        ShellTest::TearDown();
    }
    engine::GameObject* holder = nullptr;
};

TEST_F(PanelTest, TheLoadingPanelShowsProgressOnTopOfTheRoot) {
    LoadingPanel* panel = holder->AddComponent<LoadingPanel>();
    ASSERT_TRUE(panel->View());
    ASSERT_TRUE(panel->ProgressBar);
    ASSERT_TRUE(panel->LoadingTitle);
    EXPECT_EQ(panel->Title, "LoadingPanel");
    ui::UiRoot& root = ui::Stage::inst().root();
    // The view has to sit directly under the root and fill it.
    EXPECT_EQ(panel->View()->parent(), &root);
    EXPECT_EQ(panel->View()->sortingOrder(), 1);
    EXPECT_EQ(panel->View()->width(), root.width());
    EXPECT_EQ(panel->View()->height(), root.height());

    struct Case {
        float progress;
        int count, index;
        double bar;
    };
    // The bar shows 100 * (index + progress) / count, with the index counted from 0. Half of item
    // 1 of 4 gives 100 * 1.5 / 4 = 37.5, and the whole of item 3 of 4 gives 100.
    const Case cases[] = {{0.5f, 4, 1, 37.5}, {1.0f, 4, 3, 100}, {0.0f, 2, 0, 0}, {0.25f, 1, 0, 25}};
    for (const Case& c : cases) {
        panel->LoadingAt2(c.progress, c.count, c.index);
        EXPECT_DOUBLE_EQ(panel->progress(), c.bar) << c.progress << " of item " << c.index << "/" << c.count;
    }
    panel->LoadingAt2(0.5f, 0, 0);  // no items: the bar stays
    // 25 is left over from the last row above; a count of 0 must not lead to a division.
    EXPECT_DOUBLE_EQ(panel->progress(), 25);
    // Takes a fraction while the bar holds a percentage. 0.42f is not exact, hence the tolerance.
    panel->LoadingAt(0.42f);
    EXPECT_NEAR(panel->progress(), 42, 1e-4);
    panel->SetLoadingTitle("正在加载脚本...");
    EXPECT_EQ(panel->title(), "正在加载脚本...");
    panel->LoadingAt100();
    EXPECT_EQ(panel->title(), "加载完成！");
    EXPECT_DOUBLE_EQ(panel->progress(), 100);

    engine::Destroy(holder);
    // The view is gone only once a frame has run after the Destroy call.
    world.RunFrames(1);
    EXPECT_EQ(root.numChildren(), 0) << "the view goes with its panel";
}

TEST_F(PanelTest, TheLoginPanelsButtonAsksForAWeChatLogin) {
    // Connected before the press, so that the button's request has somewhere to go.
    ConnectStartUpHooks();
    LoginPanel* panel = holder->AddComponent<LoginPanel>();
    ASSERT_TRUE(panel->View());
    auto button = panel->View()->GetChild("n4");
    ASSERT_TRUE(button);
    engine::Rect r = button->globalRect();
    float x = r.x + r.width / 2;
    // UI rectangles measure y from the top and touches from the bottom, so y is flipped. On a
    // screen 1920 high, a button at y = 100 with height 40 is touched at 1920 - 120 = 1800.
    float y = static_cast<float>(world.settings().screenHeight) - (r.y + r.height / 2);
    // Press and release go into separate frames at the same point, which makes them a click on the
    // button.
    world.TouchBegan(0, x, y);
    world.RunFrames(1);
    world.TouchEnded(0, x, y);
    world.RunFrames(1);
    EXPECT_EQ(Entry::LoginTime, -2);
    EXPECT_TRUE(log.Contains("dot:login"));
    // This fixture's TearDown does not reset the static count, so the test does it itself.
    Entry::LoginTime = 0;
}

}  // namespace
}  // namespace Scripts
