/*
 * Provides the scratch folder, the log recorder and the simulated key press that tests use. Log
 * entries reach the recorder through a listener on engine::Log and are kept in arrival order under
 * a mutex, since they may be logged on one thread while the test reads on another. The queries
 * take the same mutex and return copies or plain values, so a result stays valid while logging
 * goes on.
 */
#include "support/test_world.h"

#include <unistd.h>

#include <filesystem>
#include <random>

namespace qbtest {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("qbtest-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // True only when this call made the folder, so a name already taken leads to another try
        // with a new random number.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    // The listener holds this, so the destructor has to remove it by its id before the entries go.
    id_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() { engine::Log::RemoveListener(id_); }

std::vector<engine::LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::messages(engine::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& e : entries_)
        if (e.message == text) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

HeadlessWorld::HeadlessWorld(engine::WorldSettings settings) : engine::World(settings) {}

// Both events are queued at once, the release with a frame number: when the clock shows frame 10,
// it carries 12.
void HeadlessWorld::PressKey(engine::KeyCode k) {
    input().Queue(engine::InputEvent::KeyDown(k));
    input().Queue(engine::InputEvent::KeyUp(k), clock().frame + 2);
}

}  // namespace qbtest
