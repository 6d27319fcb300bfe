// Scripts.Assist's life: the preference writer, the heartbeat, the frame-rate counter and its label.
#include <cstdio>

#include "ecs/module_logs.h"
#include "engine/game_time.h"
#include "engine/imgui.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "shell/entry.h"
#include "shell/scripts_assist.h"
#include "shell/shell_settings.h"

namespace Scripts {

Assist* Assist::Instance = nullptr;

namespace {

// A tenth of a second, less a millisecond: frame times summed in floating point fall just short of the
// tenth, and a whole frame's delay would be the price of that rounding.
constexpr float kPrefsWriteInterval = 0.099f;

}  // namespace

Assist::Assist() {
    SetCallbacks(engine::kCallUpdate | engine::kCallGUI);
}

Assist::~Assist() {
    if (Instance == this) Instance = nullptr;
}

void Assist::Awake() {
    Instance = this;
    lastInterval_ = engine::Time::realtimeSinceStartup();
    StartCoroutine(PrefsWriter());
    _backend.Configure(ShellSettings::sdk);
    _backend.Attach(this);
    StartCoroutine(_backend.HeartbeatLoop());
}

engine::Routine Assist::PrefsWriter() {
    // Real seconds: a game paused with a time scale of 0 still gets its values stored.
    while (true) {
        _prefs.WriteOne();
        co_await engine::WaitRealSeconds{kPrefsWriteInterval};
    }
}

void Assist::WritePrefsData(std::string_view key, std::string_view da, const Value& value) {
    _prefs.Write(key, da, value);
}

GameMain::ECS::Value Assist::GetPrefsData(std::string_view key) {
    return ReadPrefsValue(key);
}

void Assist::DeletePrefsData(std::string_view key) {
    _prefs.Delete(key);
}

void Assist::Update() {
    ++frames_;
    float now = engine::Time::realtimeSinceStartup();
    if (now > lastInterval_ + updateInterval_) {
        _fps = static_cast<float>(frames_) / (now - lastInterval_);
        frames_ = 0;
        lastInterval_ = now;
    }
}

void Assist::OnGUI() {
    const int W = engine::Screen::width();
    if (isShowFPS_) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f FPS", _fps);
        engine::GuiStyle style;
        style.fontSize = 20;
        style.color = engine::Color::white();
        engine::gui::Label(engine::Rect(static_cast<float>(W / 4), 100, 150, 20), text, style);
    }
    if (isShowDebug_) {
        if (engine::gui::Button(engine::Rect(static_cast<float>((W / 4) * 3), 100, 80, 40), "调试"))
            Entry::ShowConsole();
    }
}

void Assist::OnApplicationPause(bool paused) {
    // What waits to be written is stored before the app may be killed in the background.
    if (paused) _prefs.Flush();
}

void Assist::OnApplicationQuit() {
    _prefs.Flush();
}

void Assist::OnDestroy() {
    _prefs.Flush();
    if (Instance == this) Instance = nullptr;
}

}  // namespace Scripts
