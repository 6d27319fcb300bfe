// What every test stands on: a headless world with a fixed step, a log capture and a scratch folder.
//
//   qbtest::HeadlessWorld   a World on the fixed 1/60 s step with helpers to run frames and feed input
//   qbtest::LogCapture      records every log entry while it lives
//   qbtest::TempDir         a fresh folder, removed with everything in it at the end of the test
//   qbtest::kSignalsReachSpinningCode   false under ThreadSanitizer (see below)
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/log.h"
#include "engine/world.h"

namespace qbtest {

// ThreadSanitizer holds an asynchronous signal back until the thread it is for calls into instrumented
// code or the C library, so a signal never reaches a thread that spins in an uninstrumented library (a
// Lua loop): tests that need one to get through skip themselves there.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kSignalsReachSpinningCode = false;
#else
inline constexpr bool kSignalsReachSpinningCode = true;
#endif

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<engine::LogEntry> entries() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> messages(engine::LogLevel level) const;
    bool Contains(std::string_view text) const;  // some message contains the text
    int Count(std::string_view text) const;      // messages equal to the text
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    int id_;
};

// Component-wise closeness of two vectors.
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class HeadlessWorld : public engine::World {
public:
    explicit HeadlessWorld(engine::WorldSettings settings = {});

    // Input for the next frame.
    void TouchBegan(int finger, float x, float y) { input().Queue(engine::InputEvent::TouchBegan(finger, {x, y})); }
    void TouchMoved(int finger, float x, float y) { input().Queue(engine::InputEvent::TouchMoved(finger, {x, y})); }
    void TouchEnded(int finger, float x, float y) { input().Queue(engine::InputEvent::TouchEnded(finger, {x, y})); }
    void KeyDown(engine::KeyCode k) { input().Queue(engine::InputEvent::KeyDown(k)); }
    void KeyUp(engine::KeyCode k) { input().Queue(engine::InputEvent::KeyUp(k)); }
    // Down this frame, up the next.
    void PressKey(engine::KeyCode k);
};

}  // namespace qbtest
