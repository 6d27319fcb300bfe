// The debug console: numbering, the log file written one record a frame newest first, the paged window
// driven by its buttons, lines from worker threads, the HTML report, and the outline recorder.
#include "ecs/console/my_console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ecs/console/my_opengl.h"
#include "engine/game_object.h"
#include "engine/imgui.h"
#include "engine/log.h"
#include "engine/material.h"
#include "support/test_world.h"

using GameMain::ECS::MyConsole;
using GameMain::ECS::MyOpenGL;

namespace {

// getline drops the newline, so a blank line inside the file comes back as an empty string, while
// the newline that ends the file adds no entry. A record with an empty stack trace, "msg\n\n",
// therefore reads as two entries. A file that can't be opened gives an empty list.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after the "[time No.n] " prefix of a record.
std::string Text(const std::string& message) {
    // The search stops at the first "] ", which closes the prefix. The "]" of "[ECS]MyConsole()"
    // has no space after it, so that tag stays in the text.
    size_t close = message.find("] ");
    return close == std::string::npos ? message : message.substr(close + 2);
}

// A started console on a log file of its own. Members are destroyed in reverse order, so the world
// with its console goes before the directory that holds the file.
class Console : public ::testing::Test {
protected:
    Console() {
        // The path is static and has to be set before the console starts, since starting is what
        // makes the file. The old line written next lets a test see that the file was really
        // replaced.
        MyConsole::SetSandBoxPath(dir.path());
        std::ofstream(dir / "my_console.log") << "left over from the last run\n";
        console = world.CreateGameObject("Entry")->AddComponent<MyConsole>();
        world.RunFrames(1);  // starts: the file is made anew and "MyConsole()" is the first record
    }
    // The path outlives the fixture, so it is cleared here. Otherwise the next console in the
    // process would start with the path of a directory that belonged to this test.
    ~Console() override { MyConsole::SetSandBoxPath(""); }

    // Records numbered up to `total` in all.
    void FillTo(size_t total) {
        while (console->LogCount() < total)
            engine::Log::Info("line " + std::to_string(console->LogCount() + 1));
    }
    engine::GuiService& gui() { return world.Service<engine::GuiService>(); }
    // Presses a caption in the next GUI pass and lets the pass after it show the result.
    void Press(const char* caption) {
        // A failed ASSERT returns from this helper only. The calling test goes on, with no frames
        // run.
        ASSERT_TRUE(gui().PressButton(caption)) << caption;
        world.RunFrames(2);
    }
    // The record lines the window shows.
    std::vector<std::string> Shown() {
        // The window draws other boxes too, and the log font size is what picks out the record
        // lines. Widget order is kept, so front() and back() are the first and last record of the
        // page.
        std::vector<std::string> out;
        for (const engine::GuiWidget& w : gui().widgets())
            if (w.kind == engine::GuiWidget::Kind::Box && w.windowId == MyConsole::kWindowId &&
                w.style.fontSize == console->LogFontSize)
                out.push_back(Text(w.text));
        return out;
    }
    // The kind is checked as well as the text, so a button with the same caption does not pass for
    // a label.
    bool HasLabel(const std::string& text) {
        const engine::GuiWidget* w = gui().FindWidget(text);
        return w && w->kind == engine::GuiWidget::Kind::Label;
    }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    MyConsole* console;
};

TEST_F(Console, RecordsAreNumberedFromOneAndStampedWithTheTime) {
    ASSERT_GE(console->LogCount(), 1u);
    std::vector<MyConsole::Log> logs = console->Logs();
    // regex_match must cover the whole message, so this also rules out anything after the text.
    // The last three digits of the time are milliseconds.
    EXPECT_TRUE(std::regex_match(logs[0].message,
                                 std::regex(R"(\[\d\d:\d\d:\d\d:\d\d\d No\.1\] \[ECS\]MyConsole\(\))")))
        << logs[0].message;
    EXPECT_EQ(logs[0].type, engine::LogLevel::Info);
    EXPECT_EQ(MyConsole::Instance(), console);
    EXPECT_EQ(MyConsole::OutLogPath(), dir / "my_console.log");

    engine::Log::Warning("careful");
    logs = console->Logs();
    EXPECT_NE(logs.back().message.find(" No.2] careful"), std::string::npos);
    EXPECT_EQ(logs.back().type, engine::LogLevel::Warning);

    // A limited list drops the oldest records; the numbers go on counting.
    console->restrictLogCount = true;
    // Two records exist by now. FillTo adds No.3 and the loop adds No.4 to No.7, so a limit of 3
    // leaves No.5, No.6 and No.7. Numbering by list position would give the last one No.3.
    console->maxLogs = 3;
    FillTo(3);
    for (int i = 0; i < 4; ++i) engine::Log::Info("more");
    logs = console->Logs();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_NE(logs.back().message.find(" No.7] more"), std::string::npos);
}

TEST_F(Console, TheFileIsMadeAnewAndGetsOneRecordAFrameNewestFirst) {
    // Two lines are all there is: the first record and its empty stack trace. The line left by the
    // constructor is gone.
    EXPECT_EQ(FileLines(dir / "my_console.log"), (std::vector<std::string>{console->Logs()[0].message, ""}));
    engine::Log::Info("first");
    engine::Log::Info("second");
    engine::Log::Info("third");
    std::vector<std::string> expected;
    // All three records wait in memory before the first of these frames, and each frame appends
    // one of them. The newest is taken first, so the file ends up with "third" above "first".
    for (const char* text : {"third", "second", "first"}) {
        world.RunFrames(1);
        std::vector<std::string> lines = FileLines(dir / "my_console.log");
        // With empty stack traces each record takes two lines. An odd count would mean that the
        // index below points at a trace line and not at a record.
        ASSERT_EQ(lines.size() % 2, 0u);
        EXPECT_EQ(Text(lines[lines.size() - 2]), text);
        EXPECT_EQ(lines.back(), "");  // its stack-trace line
    }
    // Each record's stack trace follows its line.
    engine::Log::Exception("thrown", "at Game.Tick\nat Engine.Loop");
    world.RunFrames(1);
    std::vector<std::string> lines = FileLines(dir / "my_console.log");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Text(lines[lines.size() - 3]), "thrown");
    EXPECT_EQ(lines[lines.size() - 2], "at Game.Tick");
    EXPECT_EQ(lines.back(), "at Engine.Loop");

    // Turning output off stops the file only. Two frames give the waiting record time to be
    // written if the flag were not looked at.
    console->IsOutput = false;
    engine::Log::Info("kept in memory only");
    world.RunFrames(2);
    EXPECT_EQ(FileLines(dir / "my_console.log").size(), lines.size());
}

// The file is the run's: a console started later in the process on the same path writes on after it.
TEST_F(Console, ALaterConsoleOfTheRunKeepsTheFileItFinds) {
    const std::vector<std::string> before = FileLines(dir / "my_console.log");
    ASSERT_FALSE(before.empty());
    // The path is static, so this second console uses the same file as the first without being
    // told.
    world.CreateGameObject("Again")->AddComponent<MyConsole>();
    world.RunFrames(3);
    std::vector<std::string> after = FileLines(dir / "my_console.log");
    // This must come before std::equal, which reads as many elements from `after` as `before` has
    // and would run past the end of a shorter list.
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
}

TEST_F(Console, PagesHoldTenRecordsWithStackTracesAndFortyWithout) {
    // 25 records at ten a page round up to three pages: 1 to 10, 11 to 20 and 21 to 25.
    FillTo(25);
    console->Visible = true;
    world.RunFrames(1);
    EXPECT_EQ(console->pageCount(), 3);
    EXPECT_TRUE(HasLabel("Logs:25"));
    EXPECT_TRUE(HasLabel("Page:1/3"));
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "[ECS]MyConsole()");
    EXPECT_EQ(shown.back(), "line 10");

    Press(MyConsole::kNextPage);
    EXPECT_TRUE(HasLabel("Page:2/3"));
    EXPECT_EQ(Shown().front(), "line 11");

    Press(MyConsole::kLastPage);
    shown = Shown();
    ASSERT_EQ(shown.size(), 5u);  // 25 records: the last page holds 5
    EXPECT_EQ(shown.front(), "line 21");
    EXPECT_EQ(shown.back(), "line 25");

    // Without stack traces one page holds them all; the page shown so far is past the end and the
    // window shows the last page there is.
    Press(MyConsole::kStackTrace);
    EXPECT_FALSE(console->IsOpenStackTrace);
    EXPECT_EQ(console->pageCount(), 1);
    EXPECT_TRUE(HasLabel("Page:1/1"));
    EXPECT_EQ(Shown().size(), 25u);
    // One record more than the forty of a page opens a second page, while the window stays on the
    // first and shows 40 of the 41.
    FillTo(41);
    world.RunFrames(1);
    EXPECT_EQ(console->pageCount(), 2);
    EXPECT_EQ(Shown().size(), 40u);
}

TEST_F(Console, PreviousAndNextWrapAroundAndFollowingKeepsToTheLastPage) {
    FillTo(25);
    console->Visible = true;
    world.RunFrames(1);
    // Going back from page 1 lands on page 3, and going on from page 3 lands on page 1.
    Press(MyConsole::kPrevPage);
    EXPECT_TRUE(HasLabel("Page:3/3"));
    Press(MyConsole::kNextPage);
    EXPECT_TRUE(HasLabel("Page:1/3"));
    Press(MyConsole::kLastPage);
    Press(MyConsole::kFirstPage);
    EXPECT_TRUE(HasLabel("Page:1/3"));

    const engine::GuiWidget* follow = gui().FindWidget(MyConsole::kFollow);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->style.color, engine::Color::white());
    Press(MyConsole::kFollow);
    EXPECT_TRUE(console->following());
    EXPECT_EQ(gui().FindWidget(MyConsole::kFollow)->style.color, engine::Color::red());
    // 31 records make four pages, the last with a single record. No page button is pressed here,
    // so it is following that moves the window from page 1 to page 4.
    FillTo(31);
    world.RunFrames(2);
    EXPECT_TRUE(HasLabel("Page:4/4"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"line 31"});

    Press(MyConsole::kClose);
    EXPECT_FALSE(console->Visible);
    EXPECT_EQ(gui().FindWidget(MyConsole::kFollow), nullptr);
}

TEST_F(Console, LinesFromWorkerThreadsAreAllCapturedInTheirOrder) {
    console->Visible = true;
    const size_t before = console->LogCount();
    constexpr int kThreads = 4, kLines = 300;
    // Holds the workers until all four exist, so that their lines really overlap instead of one
    // thread finishing before the next starts.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kLines; ++i)
                engine::Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
        });
    go = true;
    // The main thread draws, pages and writes the file meanwhile.
    for (int f = 0; f < 50; ++f) {
        world.RunFrames(1);
        // The result is ignored on purpose of the loop alone: the press only has to make paging
        // happen while records arrive.
        gui().PressButton(MyConsole::kNextPage);
    }
    // The log is read after the join, when all 4 * 300 = 1200 lines have been written.
    for (auto& w : workers) w.join();
    std::vector<MyConsole::Log> logs = console->Logs();
    ASSERT_EQ(logs.size(), before + kThreads * kLines);
    // The next line number expected from each worker. Lines of different workers may interleave in
    // any way, but those of one worker must come in rising order.
    std::vector<int> next(kThreads, 0);
    for (size_t i = before; i < logs.size(); ++i) {
        // The list is unlimited in this test, so the record at index i is No.i+1. A gap or a
        // repeated number would show here.
        EXPECT_NE(logs[i].message.find(" No." + std::to_string(i + 1) + "] "), std::string::npos)
            << logs[i].message;
        int t = -1, line = -1;
        // sscanf returns how many values it read. Fewer than 2 stops the test before t, still -1,
        // is used as an index.
        ASSERT_EQ(std::sscanf(Text(logs[i].message).c_str(), "worker %d line %d", &t, &line), 2);
        EXPECT_EQ(line, next[t]++);
    }
}

TEST_F(Console, TheHtmlReportColoursEachRecordAndStripsTags) {
    engine::Log::Write(engine::LogLevel::Warning, "use <b>bold</b>\nwisely", "at A\nat B");
    std::vector<MyConsole::Log> logs = console->Logs();
    ASSERT_EQ(logs.size(), 2u);
    // A record without a stack trace gets no tag_2 block. Records are joined oldest first, with
    // white for Info and yellow for Warning.
    const std::string first = "<div class='tag_0' style='color:#FFFFFF'>\n\r\r<div class='tag_1'>" +
                              logs[0].message + "<br/></div><br/>\n</div>\n";
    // The time differs from run to run, so the prefix is cut from the record itself; the + 2 keeps
    // its "] ".
    const std::string prefix = logs[1].message.substr(0, logs[1].message.find("] ") + 2);
    const std::string second = "<div class='tag_0' style='color:#FFEB04'>\n\r\r<div class='tag_1'>" + prefix +
                               "use bold<br/>\nwisely<br/></div><br/>\n"
                               "\r\r\r\r<div class='tag_2' style='color:#FFFFFF'>at A<br/>\nat B<br/></div>\n"
                               "</div>\n";
    EXPECT_EQ(console->GetHtmlForLog(), first + second);
}

// ---- outlines ---------------------------------------------------------------------------------------

TEST(MyOpenGL, OutlinesAreRecordedInScreenFractionsForTheirFrame) {
    qbtest::HeadlessWorld world;  // 1080 x 1920
    MyOpenGL* gl = world.CreateGameObject("Lines")->AddComponent<MyOpenGL>();
    gl->DrawRect({108, 192, 108, 192}, engine::Color::red());
    EXPECT_TRUE(gl->lines().empty());  // no material, nothing drawn

    gl->mat = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/Internal-Colored"));
    gl->DrawRect({108, 192, 108, 192}, engine::Color::red());
    ASSERT_EQ(gl->lines().size(), 4u);
    EXPECT_EQ(gl->mat->GetColor("_Color"), engine::Color::red());
    // The rectangle is x, y, width and height in pixels: 108 / 1080 = 0.1 and (108 + 108) / 1080 =
    // 0.2 across, 192 / 1920 = 0.1 and 384 / 1920 = 0.2 down the other axis. Line i runs from
    // corner i to the next, and % 4 brings the last one back to the first.
    const engine::Vector2 corners[] = {{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(gl->lines()[i].from.x, corners[i].x, 1e-6);
        EXPECT_NEAR(gl->lines()[i].from.y, corners[i].y, 1e-6);
        EXPECT_NEAR(gl->lines()[i].to.x, corners[(i + 1) % 4].x, 1e-6);
        EXPECT_NEAR(gl->lines()[i].to.y, corners[(i + 1) % 4].y, 1e-6);
    }

    // Lines last for one frame, so a caller has to draw its outline again in each frame.
    world.RunFrames(1);
    EXPECT_TRUE(gl->lines().empty());
    // The centre is (0.5, 0.5) as a fraction, and both radii come to 0.1 (108 / 1080 and 192 /
    // 1920). Four segments make steps of 90 degrees, starting at (0.6, 0.5).
    gl->DrawScreenEllipse({540, 960}, 108, 192, engine::Color::green(), 4);
    ASSERT_EQ(gl->lines().size(), 4u);
    EXPECT_NEAR(gl->lines()[0].from.x, 0.6f, 1e-6);  // angle 0
    EXPECT_NEAR(gl->lines()[0].from.y, 0.5f, 1e-6);
    EXPECT_NEAR(gl->lines()[0].to.x, 0.5f, 1e-6);  // angle 90 degrees
    EXPECT_NEAR(gl->lines()[0].to.y, 0.6f, 1e-6);
    EXPECT_NEAR(gl->lines()[3].to.x, 0.6f, 1e-6);  // the loop closes
    EXPECT_EQ(gl->mat->GetColor("_Color"), engine::Color::green());
}

}  // namespace
