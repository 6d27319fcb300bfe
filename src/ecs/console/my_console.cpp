/*
 * Turns engine log entries into shared records that go two ways: to a deque read by the window and
 * the HTML export, and to a stack that LateUpdate drains into the log file. Awake registers the
 * listener, so entries that arrive before Start has opened the file wait on the stack. mutex_
 * guards the records, gPathMutex the path globals. In a window pass DrawContent settles the page
 * numbers first; the list and the toolbar then work from them.
 */
#include "ecs/console/my_console.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "ecs/assist/assist.h"
#include "ecs/console/my_opengl.h"
#include "ecs/module_logs.h"
#include "ecs/value.h"
#include "engine/application.h"
#include "engine/imgui.h"
#include "engine/screen.h"
#include "engine/type_registry.h"

namespace GameMain::ECS {
namespace {

engine::Ref<MyConsole> gInstance;
std::mutex gPathMutex;
std::string gSandBoxPath;
std::string gOutLogPath;
// Files this process has made anew. The file is the run's: a later console on the same path (the
// shell's loading stage runs again after a login) writes on after the lines already there.
std::set<std::string> gStartedFiles;

// Local time as "HH:mm:ss:fff".
std::string ClockText() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps the part within the second: 1234567 ms gives 567.
    const long long millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03lld", local.tm_hour, local.tm_min, local.tm_sec,
                  millis);
    return text;
}

std::string LogFilePath() {
    if (engine::Application::isEditor())
        return engine::Application::dataPath() + "/../Logs/" + MyConsole::kLogFileName;
    std::lock_guard lock(gPathMutex);
    const std::string folder =
        gSandBoxPath.empty() ? engine::Application::persistentDataPath() : gSandBoxPath;
    return folder + "/" + MyConsole::kLogFileName;
}

}  // namespace

MyConsole* MyConsole::Instance() {
    return gInstance.get();
}

// LogFilePath puts its own slash before the file name, so trailing ones go: "/data/box//" becomes
// "/data/box". A lone "/" is kept.
void MyConsole::SetSandBoxPath(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::lock_guard lock(gPathMutex);
    gSandBoxPath = std::move(folder);
}

std::string MyConsole::OutLogPath() {
    std::lock_guard lock(gPathMutex);
    return gOutLogPath;
}

engine::Color MyConsole::LevelColor(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Assert:
            return {0, 1, 1, 1};  // cyan
        case engine::LogLevel::Error:
        case engine::LogLevel::Exception:
            return engine::Color::red();
        case engine::LogLevel::Warning:
            return engine::Color::yellow();
        case engine::LogLevel::Info:
            return engine::Color::white();
    }
    // A value that none of the cases names ends up here and is shown in white.
    return engine::Color::white();
}

// ---- life -------------------------------------------------------------------------------------------

void MyConsole::Awake() {
    gInstance = this;
    ECSLog::Inst().Log("MyConsole Awake(): capturing the engine log");
    // The lambda holds a plain this, so the listener has to be gone before the console is.
    // OnDestroy removes it by the id kept here.
    listenerId_ = engine::Log::AddListener([this](const engine::LogEntry& entry) { Capture(entry); });
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // The screen less the margin on each side: 1920 by 1080 with a margin of 20 gives 1880 by
    // 1040. It is measured once, so ResetWindow goes back to this rectangle even after the screen
    // size has changed.
    resetRect_ = {static_cast<float>(margin), static_cast<float>(margin), static_cast<float>(w - 2 * margin),
                  static_cast<float>(h - 2 * margin)};
    windowRect_ = resetRect_;
}

void MyConsole::Start() {
    const std::string path = LogFilePath();
    bool first = false;
    {
        std::lock_guard lock(gPathMutex);
        gOutLogPath = path;
        // insert reports true just for a path new to the process, and that decides below between a
        // fresh file and appending.
        first = gStartedFiles.insert(path).second;
    }
    // Failures to remove the old file or create the folder land in ec and stop nothing; a path
    // that cannot be written shows up when the stream fails to open.
    std::error_code ec;
    if (first) std::filesystem::remove(path, ec);
    ECSLog::Inst().Log("MyConsole()");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    writer_.open(path, std::ios::out | (first ? std::ios::trunc : std::ios::app));
    if (!writer_) ECSLog::Inst().Error("MyConsole: cannot write the log file {0}", {path});
}

void MyConsole::OnDestroy() {
    // Once RemoveListener returns no thread is inside Capture: the log calls listeners under its lock.
    if (listenerId_) engine::Log::RemoveListener(listenerId_);
    // Zero stands for no listener, so a second call has nothing to remove.
    listenerId_ = 0;
    // A console created later may have taken over Instance() by now, and then its pointer must
    // stay.
    if (gInstance.get() == this) gInstance = nullptr;
}

// ---- capture and the file ---------------------------------------------------------------------------

void MyConsole::Capture(const engine::LogEntry& entry) {
    // The time is read before the lock is taken, so two threads that log at once can be numbered
    // in the opposite order to their stamps.
    const std::string clock = ClockText();
    std::lock_guard lock(mutex_);
    ++captured_;
    auto record = std::make_shared<Log>();
    record->message = Format("[{0} No.{1}] {2}", {clock, static_cast<int64_t>(captured_), entry.message});
    record->stackTrace = entry.stackTrace;
    record->type = entry.level;
    logs_.push_back(record);
    // Both containers share the one record, so trimming logs_ below does not lose a line that
    // still waits for the file.
    writeStack_.push_back(record);
    // A negative maxLogs trims nothing. With a limit of 3, the fourth record pushes out the
    // oldest.
    if (restrictLogCount && maxLogs >= 0)
        while (logs_.size() > static_cast<size_t>(maxLogs)) logs_.pop_front();
}

void MyConsole::LateUpdate() {
    WriteOneRecord();
}

void MyConsole::WriteOneRecord() {
    // While output is off or the file is not open, records stay on the stack, and writing picks
    // them up once both hold again.
    if (!IsOutput || !writer_.is_open()) return;
    // The record is taken out under the lock but written after it, so threads that log do not wait
    // for the disk.
    Record record;
    {
        std::lock_guard lock(mutex_);
        if (writeStack_.empty()) return;
        // With No.1 to No.3 waiting and nothing new coming in, the file gets 3, 2, 1 over three
        // frames.
        record = std::move(writeStack_.back());
        writeStack_.pop_back();
    }
    writer_ << record->message << '\n' << record->stackTrace << '\n';
    // Flushing hands the text to the system at once, so the line survives if the process dies soon
    // after.
    writer_.flush();
}

std::vector<MyConsole::Log> MyConsole::Logs() const {
    std::lock_guard lock(mutex_);
    // Copying under the lock lets callers such as GetHtmlForLog walk the result without holding up
    // the threads that log.
    std::vector<Log> out;
    out.reserve(logs_.size());
    for (const Record& r : logs_) out.push_back(*r);
    return out;
}

size_t MyConsole::LogCount() const {
    std::lock_guard lock(mutex_);
    return logs_.size();
}

std::string MyConsole::GetHtmlForLog() const {
    std::vector<Log> records = Logs();
    const std::string white = Assist::ToRGBHex(engine::Color::white());
    std::string html;
    for (size_t i = 0; i < records.size(); ++i) {
        const Log& r = records[i];
        if (IsCollapse && i > 0 && records[i - 1].message == r.message) continue;
        html += "<div class='tag_0' style='color:" + Assist::ToRGBHex(LevelColor(r.type)) + "'>\n";
        html += "\r\r<div class='tag_1'>" + Assist::StripHTML(r.message) + "<br/>" + "</div><br/>\n";
        if (!r.stackTrace.empty())
            html += "\r\r\r\r<div class='tag_2' style='color:" + white + "'>" +
                    Assist::StripHTML(r.stackTrace) + "<br/>" + "</div>\n";
        html += "</div>\n";
    }
    return html;
}

// ---- the window -------------------------------------------------------------------------------------

void MyConsole::OnGUI() {
    if (!Visible) return;
    engine::GuiStyle title;
    title.fontSize = WinFontSize;
    windowRect_ = engine::gui::Window(
        kWindowId, windowRect_, windowTitle, [this] { DrawContent(); }, title);
}

void MyConsole::DrawContent() {
    const int size = pageSize();
    const int count = static_cast<int>(LogCount());
    // Rounds up: 25 records at 10 a page make 3 pages with 5 on the last. 20 records make 2 pages
    // and leave a remainder of 0, which DrawLogList reads as a full last page. No records make 0
    // pages.
    pages_ = (count + size - 1) / size;
    lastPageEntries_ = count % size;
    // A page beyond the end (the page size grew when stack traces went off) shows the last page.
    if (currentPage_ >= pages_) currentPage_ = pages_ > 0 ? pages_ - 1 : 0;
    DrawTitleBar();
    DrawLogList();
    DrawToolbar();
    engine::gui::DragWindow();
}

void MyConsole::DrawTitleBar() {
    engine::GuiStyle style;
    style.fontSize = 25;
    style.align = engine::GuiStyle::Align::Center;
    engine::gui::BeginHorizontal();
    if (engine::gui::Button(kReset, style)) ResetWindow();
    engine::gui::Space(static_cast<float>(engine::Screen::width() - 200));
    if (engine::gui::Button(kReset, style)) ResetWindow();
    engine::gui::EndHorizontal();
}

void MyConsole::DrawLogList() {
    const int size = pageSize();
    const int first = currentPage_ * size;
    const bool lastPartial = currentPage_ == pages_ - 1 && lastPageEntries_ > 0;
    const int shown = lastPartial ? lastPageEntries_ : size;
    // Shared pointers are collected under the lock and drawn after it. A trim in the meantime
    // cannot free a record being drawn, and logging does not wait for the drawing.
    std::vector<Record> page;
    Record before;  // the record in front of the page, for the collapse rule
    {
        std::lock_guard lock(mutex_);
        // The page numbers come from a count read under an earlier lock, and other threads may
        // have logged or trimmed since. Limiting the end to the present size keeps the indices
        // valid.
        const int end = std::min<int>(first + shown, static_cast<int>(logs_.size()));
        if (first > 0 && first <= static_cast<int>(logs_.size())) before = logs_[first - 1];
        for (int i = first; i < end; ++i) page.push_back(logs_[i]);
    }
    scroll_ = engine::gui::BeginScrollView(scroll_);
    for (const Record& r : page) {
        const bool repeated = IsCollapse && before && before->message == r->message;
        before = r;
        if (repeated) continue;
        engine::GuiStyle line;
        line.fontSize = LogFontSize;
        line.color = LevelColor(r->type);
        engine::gui::Box(r->message, line);
        if (IsOpenStackTrace && !r->stackTrace.empty()) {
            engine::GuiStyle stack;
            stack.fontSize = StackTraceFontSize;
            engine::gui::Box(r->stackTrace, stack);
        }
    }
    engine::gui::EndScrollView();
}

void MyConsole::DrawToolbar() {
    // The list is already drawn, so the jump shows from the next pass on. While following, a page
    // picked with the buttons below is shown for one pass before this line overrides it.
    if (follow_ && pages_ > 0) currentPage_ = pages_ - 1;
    engine::GuiStyle style;
    style.fontSize = BtnFontSize;
    style.align = engine::GuiStyle::Align::Center;
    engine::gui::BeginHorizontal();
    if (engine::gui::Button(kReset, style)) ResetWindow();
    engine::gui::Button(kSend, style);  // sending is not wired to anything
    if (engine::gui::Button(kClose, style)) Visible = false;
    // This changes pageSize() while pages_ still counts by the old size; DrawContent works the
    // numbers out again in the next pass.
    if (engine::gui::Button(kStackTrace, style)) IsOpenStackTrace = !IsOpenStackTrace;
    // Paging wraps around: back from page 0 leads to the last page, and forward from the last to
    // page 0. The check on pages_ keeps currentPage_ from becoming -1 while there are no records.
    if (engine::gui::Button(kPrevPage, style) && pages_ > 0)
        currentPage_ = currentPage_ > 0 ? currentPage_ - 1 : pages_ - 1;
    if (engine::gui::Button(kNextPage, style) && pages_ > 0)
        currentPage_ = currentPage_ < pages_ - 1 ? currentPage_ + 1 : 0;
    if (engine::gui::Button(kFirstPage, style)) currentPage_ = 0;
    if (engine::gui::Button(kLastPage, style) && pages_ > 0) currentPage_ = pages_ - 1;
    engine::gui::Label(Format("Logs:{0}", {static_cast<int64_t>(LogCount())}), style);
    // currentPage_ counts from 0 but the label from 1, so index 2 of 3 pages reads "Page:3/3".
    engine::gui::Label(Format("Page:{0}/{1}", {currentPage_ + 1, pages_}), style);
    engine::GuiStyle followStyle = style;
    followStyle.color = follow_ ? engine::Color::red() : engine::Color::white();
    if (engine::gui::Button(kFollow, followStyle)) follow_ = !follow_;
    if (engine::gui::Button(kReset, style)) ResetWindow();
    engine::gui::EndHorizontal();
}

void RegisterConsoleTypes() {
    engine::RegisterComponent<MyConsole>();
    engine::RegisterComponent<MyOpenGL>();
}

}  // namespace GameMain::ECS
