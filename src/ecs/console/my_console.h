// MyConsole: "GameMain.ECS.MyConsole", the testers' in-game console on the start-up object.
//
//   capture     every entry of the engine's log, from any thread, becomes a record
//               "[HH:mm:ss:fff No.n] text" with its stack trace and level
//   log file    "my_console.log", deleted and opened anew when the process's first console on that path
//               starts (a later one writes on after its lines); one record a frame is written, newest
//               first, after the frame's updates
//   window      while Visible: window 123456 "Console" with a page of records (10 a page with stack
//               traces, 40 without), a toolbar to page, follow the last page, toggle stack traces, close
//   GetHtmlForLog   the records as HTML, for sending
//
// The records list and the write stack are shared between the threads that log (the planner's workers
// too) and the main thread's passes; one lock guards them, and neither pass logs while holding it.
// The file lives in the sandbox folder on devices (SetSandBoxPath; the engine's persistent-data folder
// until the shell says otherwise) and beside the data folder, in "../Logs", in the development editor.
#pragma once

#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/math.h"

namespace GameMain::ECS {

class MyConsole : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.MyConsole")

public:
    // One captured entry: the prefixed line, its stack trace (may be empty), its level.
    struct Log {
        std::string message;
        std::string stackTrace;
        engine::LogLevel type;
    };

    static constexpr int MAX_PAGE_SIZE = 10;  // records a page while stack traces are shown
    static constexpr int kPageSizeWithoutStackTraces = 40;
    static constexpr int kWindowId = 123456;
    static constexpr const char* kLogFileName = "my_console.log";

    // Button captions.
    static constexpr const char* kReset = "复位";
    static constexpr const char* kSend = "发送";
    static constexpr const char* kClose = "关闭";
    static constexpr const char* kStackTrace = "堆栈";
    static constexpr const char* kPrevPage = "上页";
    static constexpr const char* kNextPage = "下页";
    static constexpr const char* kFirstPage = "首页";
    static constexpr const char* kLastPage = "尾页";
    static constexpr const char* kFollow = "跟随";

    // The console created last, or null.
    static MyConsole* Instance();
    // The folder that holds the log file on devices (the shell's sandbox); read when a console starts.
    static void SetSandBoxPath(std::string folder);
    // The log file's path; empty until a console has started.
    static std::string OutLogPath();

    bool IsOutput = true;
    bool Visible = false;
    bool IsOpenStackTrace = true;
    bool IsCollapse = true;
    bool restrictLogCount = false;
    int maxLogs = 2000;
    int WinFontSize = 26;
    int BtnFontSize = 29;
    int LogFontSize = 22;
    int StackTraceFontSize = 25;
    std::string windowTitle = "Console";
    int margin = 20;

    // Every record, oldest first.
    std::vector<Log> Logs() const;
    size_t LogCount() const;
    // The records as HTML, each in its level's colour.
    std::string GetHtmlForLog() const;

    int pageSize() const { return IsOpenStackTrace ? MAX_PAGE_SIZE : kPageSizeWithoutStackTraces; }
    // The page shown (0-based) and the page count of the last window pass.
    int currentPage() const { return currentPage_; }
    int pageCount() const { return pages_; }
    bool following() const { return follow_; }
    engine::Rect windowRect() const { return windowRect_; }

    // The colour a record of that level is shown in.
    static engine::Color LevelColor(engine::LogLevel level);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    using Record = std::shared_ptr<const Log>;

    void Capture(const engine::LogEntry& entry);
    void WriteOneRecord();
    void DrawContent();
    void DrawTitleBar();
    void DrawLogList();
    void DrawToolbar();
    void ResetWindow() { windowRect_ = resetRect_; }

    mutable std::mutex mutex_;  // guards the three below
    std::deque<Record> logs_;
    std::vector<Record> writeStack_;
    long long captured_ = 0;

    std::ofstream writer_;
    int listenerId_ = 0;
    engine::Vector2 scroll_;
    bool follow_ = false;
    engine::Rect windowRect_;
    engine::Rect resetRect_;
    int currentPage_ = 0;
    int pages_ = 0;
    int lastPageEntries_ = 0;
};

// Registers MyConsole and MyOpenGL with the engine's type registry (for scene files and adding by name).
void RegisterConsoleTypes();

}  // namespace GameMain::ECS
