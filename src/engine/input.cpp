#include "engine/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

const char* const kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",
    "Alpha8", "Alpha9", "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Mouse0", "Mouse1", "Mouse2"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));

// Keys behind the built-in virtual axes and buttons.
struct AxisKeys {
    KeyCode negative, positive, altNegative, altPositive;
};
constexpr AxisKeys kHorizontal{KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow};
constexpr AxisKeys kVertical{KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow};
constexpr float kAxisSensitivity = 3.0f;  // units per second towards the pressed direction
constexpr float kAxisGravity = 3.0f;      // units per second back to rest
constexpr float kMouseAxisScale = 0.1f;

// Finite only: "inf" and "nan" would become touch positions and axis values that no ray or hit test
// can use.
bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
bool ParseLong(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

float MoveAxis(float current, float target, float dt) {
    if (target == 0) return mathf::MoveTowards(current, 0, kAxisGravity * dt);
    if (current * target < 0) current = 0;  // snap through zero on reversal
    return mathf::MoveTowards(current, target, kAxisSensitivity * dt);
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeyNames[i] : "None";
}

KeyCode KeyCodeFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

void InputState::Queue(const InputEvent& event, long long frame) {
    const long long due = frame <= 0 ? nextFrame_ : frame;
    queue_.push_back({due, event});
    if (onQueued) onQueued(due, event);
}

std::string InputScriptLine(long long frame, const InputEvent& e) {
    // The shortest text of each number that reads back to the same float.
    auto number = [](float v) {
        char text[32];
        auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        return ec == std::errc() ? std::string(text, end) : std::string("0");
    };
    auto name = [](const std::string& n) {
        return n.empty() || n.find_first_of(" \t\r\n#") != std::string::npos ? std::string() : n;
    };
    const std::string at = std::to_string(frame) + " ";
    const std::string point = number(e.position.x) + " " + number(e.position.y);
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchBegan: return at + "touch " + std::to_string(e.id) + " began " + point;
        case K::TouchMoved: return at + "touch " + std::to_string(e.id) + " moved " + point;
        case K::TouchEnded: return at + "touch " + std::to_string(e.id) + " ended " + point;
        case K::TouchCanceled: return at + "touch " + std::to_string(e.id) + " canceled " + point;
        case K::MouseMove: return at + "mouse move " + point;
        case K::MouseDown: return at + "mouse down " + std::to_string(e.id);
        case K::MouseUp: return at + "mouse up " + std::to_string(e.id);
        case K::Scroll: return at + "scroll " + point;
        case K::KeyDown: return at + "key down " + KeyCodeName(e.key);
        case K::KeyUp: return at + "key up " + KeyCodeName(e.key);
        case K::Axis: return name(e.name).empty() ? std::string() : at + "axis " + e.name + " " + number(e.value);
        case K::ButtonDown: return name(e.name).empty() ? std::string() : at + "button down " + e.name;
        case K::ButtonUp: return name(e.name).empty() ? std::string() : at + "button up " + e.name;
    }
    return {};
}

size_t InputState::pendingEvents() const { return queue_.size(); }

int InputState::LoadScript(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Input script '" + Printable(path) + "' is not a file");
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script '" + Printable(path) + "' cannot be opened");
        return 0;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

// Forms, one per line ('#' starts a comment; "+N" is N frames after the previous line's frame):
//   <frame> touch <finger> began|moved|ended|canceled <x> <y>
//   <frame> mouse move <x> <y>        <frame> mouse down|up <button>      <frame> scroll <dx> <dy>
//   <frame> key down|up <KeyName>     <frame> axis <Name> <value>         <frame> button down|up <Name>
int InputState::ParseScript(std::string_view text, std::string_view sourceName) {
    int queued = 0;
    long long lastFrame = nextFrame_;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string tok; ls >> tok;) w.push_back(tok);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            Log::Error("Input script '" + Printable(sourceName) + "' line " + std::to_string(lineNo) + ": " +
                       Printable(why));
        };
        long long frame = 0;
        bool relative = w[0][0] == '+';
        if (!ParseLong(relative ? std::string_view(w[0]).substr(1) : std::string_view(w[0]), frame) || frame < 0) {
            fail("bad frame number '" + w[0] + "'");
            continue;
        }
        if (relative) {
            // An offset past the last frame a frame number can hold names no frame at all.
            if (frame > std::numeric_limits<long long>::max() - lastFrame) {
                fail("frame number '" + w[0] + "' is out of range");
                continue;
            }
            frame += lastFrame;
        }
        InputEvent e;
        bool ok = false;
        const std::string& kind = w.size() > 1 ? w[1] : std::string();
        if (kind == "touch" && w.size() == 6) {
            long long finger = 0;
            float x = 0, y = 0;
            static const std::pair<const char*, InputEvent::Kind> phases[] = {
                {"began", InputEvent::Kind::TouchBegan}, {"moved", InputEvent::Kind::TouchMoved},
                {"ended", InputEvent::Kind::TouchEnded}, {"canceled", InputEvent::Kind::TouchCanceled}};
            bool phaseOk = false;
            for (auto& [n, k] : phases)
                if (w[3] == n) {
                    e.kind = k;
                    phaseOk = true;
                }
            ok = phaseOk && ParseLong(w[2], finger) && ParseFloat(w[4], x) && ParseFloat(w[5], y);
            e.id = static_cast<int>(finger);
            e.position = {x, y};
        } else if (kind == "mouse" && w.size() == 5 && w[2] == "move") {
            e.kind = InputEvent::Kind::MouseMove;
            ok = ParseFloat(w[3], e.position.x) && ParseFloat(w[4], e.position.y);
        } else if (kind == "mouse" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            long long button = 0;
            e.kind = w[2] == "down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            ok = ParseLong(w[3], button) && button >= 0 && button < 3;
            e.id = static_cast<int>(button);
        } else if (kind == "scroll" && w.size() == 4) {
            e.kind = InputEvent::Kind::Scroll;
            ok = ParseFloat(w[2], e.position.x) && ParseFloat(w[3], e.position.y);
        } else if (kind == "key" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            e.kind = w[2] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = KeyCodeFromName(w[3]);
            ok = e.key != KeyCode::None;
        } else if (kind == "axis" && w.size() == 4) {
            e.kind = InputEvent::Kind::Axis;
            e.name = w[2];
            ok = ParseFloat(w[3], e.value);
        } else if (kind == "button" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            e.kind = w[2] == "down" ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
            e.name = w[3];
            ok = true;
        }
        if (!ok) {
            fail("cannot read '" + line + "'");
            continue;
        }
        lastFrame = frame;
        Queue(e, frame == 0 ? nextFrame_ : frame);
        ++queued;
        if (end == text.size()) break;
    }
    return queued;
}

Touch* InputState::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void InputState::Apply(const InputEvent& e, float dt) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchBegan: {
            Touch* t = FindTouch(e.id);
            if (!t) {
                touches_.push_back({});
                t = &touches_.back();
            }
            *t = Touch{e.id, e.position, e.position, {}, dt, 1, TouchPhase::Began};
            if (simulateMouseWithTouches && e.id == 0) {
                mouse_[0].held = mouse_[0].down = true;
                mouseDelta_ += e.position - mousePosition_;
                mousePosition_ = e.position;
            }
            break;
        }
        case K::TouchMoved:
        case K::TouchEnded:
        case K::TouchCanceled: {
            Touch* t = FindTouch(e.id);
            if (!t) break;  // an end or move for a finger that never began is dropped
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->deltaTime = dt;
            if (e.kind == K::TouchEnded) t->phase = TouchPhase::Ended;
            else if (e.kind == K::TouchCanceled) t->phase = TouchPhase::Canceled;
            else if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (simulateMouseWithTouches && e.id == 0) {
                mouseDelta_ += e.position - mousePosition_;
                mousePosition_ = e.position;
                if (e.kind != K::TouchMoved) {
                    mouse_[0].held = false;
                    mouse_[0].up = true;
                }
            }
            break;
        }
        case K::MouseMove:
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
            break;
        case K::MouseDown:
        case K::MouseUp:
            if (e.id < 0 || e.id > 2) break;
            if (e.kind == K::MouseDown) {
                if (!mouse_[e.id].held) mouse_[e.id].down = true;
                mouse_[e.id].held = true;
            } else {
                if (mouse_[e.id].held) mouse_[e.id].up = true;
                mouse_[e.id].held = false;
            }
            break;
        case K::Scroll: scroll_ += e.position; break;
        case K::KeyDown:
        case K::KeyUp: {
            KeyState& k = keys_[static_cast<int>(e.key)];
            if (e.kind == K::KeyDown) {
                if (!k.held) k.down = true;
                k.held = true;
            } else {
                if (k.held) k.up = true;
                k.held = false;
            }
            break;
        }
        case K::Axis: axisOverride_[e.name] = mathf::Clamp(e.value, -1.0f, 1.0f); break;
        case K::ButtonDown:
        case K::ButtonUp: {
            KeyState& b = buttons_[e.name];
            if (e.kind == K::ButtonDown) {
                if (!b.held) b.down = true;
                b.held = true;
            } else {
                if (b.held) b.up = true;
                b.held = false;
            }
            break;
        }
    }
}

void InputState::BeginFrame(long long frame, float dt) {
    // Last frame's edges and ended touches stay readable until this frame begins.
    EndFrame();
    nextFrame_ = frame + 1;
    // Stable: events of one frame keep the order they were queued in.
    auto due = std::stable_partition(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.frame <= frame; });
    std::vector<Queued> now(std::make_move_iterator(queue_.begin()), std::make_move_iterator(due));
    queue_.erase(queue_.begin(), due);
    for (const Queued& q : now) Apply(q.event, dt);
    smoothHorizontal_ = MoveAxis(smoothHorizontal_, GetAxisRaw("Horizontal"), dt);
    smoothVertical_ = MoveAxis(smoothVertical_, GetAxisRaw("Vertical"), dt);
}

void InputState::EndFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (KeyState& k : keys_) k.down = k.up = false;
    for (KeyState& m : mouse_) m.down = m.up = false;
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    mouseDelta_ = {};
    scroll_ = {};
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[index];
}

bool InputState::GetKey(KeyCode k) const { return Key(k).held; }
bool InputState::GetKeyDown(KeyCode k) const { return Key(k).down; }
bool InputState::GetKeyUp(KeyCode k) const { return Key(k).up; }
bool InputState::anyKey() const {
    for (const KeyState& k : keys_)
        if (k.held) return true;
    return mouse_[0].held || mouse_[1].held || mouse_[2].held;
}
bool InputState::anyKeyDown() const {
    for (const KeyState& k : keys_)
        if (k.down) return true;
    return mouse_[0].down || mouse_[1].down || mouse_[2].down;
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[b].up; }

float InputState::GetAxisRaw(std::string_view axis) const {
    if (auto it = axisOverride_.find(axis); it != axisOverride_.end() && it->second != 0) return it->second;
    auto keyAxis = [this](const AxisKeys& k) {
        float v = 0;
        if (GetKey(k.positive) || GetKey(k.altPositive)) v += 1;
        if (GetKey(k.negative) || GetKey(k.altNegative)) v -= 1;
        return v;
    };
    if (axis == "Horizontal") return keyAxis(kHorizontal);
    if (axis == "Vertical") return keyAxis(kVertical);
    if (axis == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (axis == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    if (axis == "Mouse ScrollWheel") return scroll_.y * kMouseAxisScale;
    return 0;
}

float InputState::GetAxis(std::string_view axis) const {
    if (auto it = axisOverride_.find(axis); it != axisOverride_.end() && it->second != 0) return it->second;
    if (axis == "Horizontal") return smoothHorizontal_;
    if (axis == "Vertical") return smoothVertical_;
    return GetAxisRaw(axis);
}

bool InputState::GetButton(std::string_view b) const {
    if (auto it = buttons_.find(b); it != buttons_.end() && it->second.held) return true;
    if (b == "Fire" || b == "Fire1") return GetMouseButton(0) || GetKey(KeyCode::LeftControl);
    if (b == "Jump") return GetKey(KeyCode::Space);
    return false;
}
bool InputState::GetButtonDown(std::string_view b) const {
    if (auto it = buttons_.find(b); it != buttons_.end() && it->second.down) return true;
    if (b == "Fire" || b == "Fire1") return GetMouseButtonDown(0) || GetKeyDown(KeyCode::LeftControl);
    if (b == "Jump") return GetKeyDown(KeyCode::Space);
    return false;
}
bool InputState::GetButtonUp(std::string_view b) const {
    if (auto it = buttons_.find(b); it != buttons_.end() && it->second.up) return true;
    if (b == "Fire" || b == "Fire1") return GetMouseButtonUp(0) || GetKeyUp(KeyCode::LeftControl);
    if (b == "Jump") return GetKeyUp(KeyCode::Space);
    return false;
}

InputState& Input::state() { return World::Require().input(); }

}  // namespace engine
