// Input: touches, mouse, keys, virtual axes and buttons, as the frame sees them.
//
//   InputEvent     one change (a touch began, a key went down, an axis moved ...)
//   InputState     the world's input: Queue() events for a frame, read the state during the frame
//   Input          static shorthands that read the current world's InputState
//
// Every source of input — test code, an input script file, a window — queues InputEvents; the frame loop
// applies the ones due at the start of each frame; what a frame saw stays readable until the next begins.
// Touches stay on the screen (phase Stationary) until an end event; an ended touch is reported once with
// phase Ended and is gone the frame after.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;  // where the touch began
    Vector2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};

// "A", "Space", "Escape", "LeftArrow" ... and back; None when the name is unknown.
const char* KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCanceled, MouseMove, MouseDown, MouseUp, Scroll,
                      KeyDown, KeyUp, Axis, ButtonDown, ButtonUp };
    Kind kind = Kind::KeyDown;
    int id = 0;  // finger id or mouse button
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string name;  // axis or button
    float value = 0;

    static InputEvent TouchBegan(int finger, Vector2 p) { return {Kind::TouchBegan, finger, p}; }
    static InputEvent TouchMoved(int finger, Vector2 p) { return {Kind::TouchMoved, finger, p}; }
    static InputEvent TouchEnded(int finger, Vector2 p) { return {Kind::TouchEnded, finger, p}; }
    static InputEvent KeyDown(KeyCode k) { return {Kind::KeyDown, 0, {}, k}; }
    static InputEvent KeyUp(KeyCode k) { return {Kind::KeyUp, 0, {}, k}; }
    static InputEvent MouseMove(Vector2 p) { return {Kind::MouseMove, 0, p}; }
    static InputEvent MouseDown(int button) { return {Kind::MouseDown, button}; }
    static InputEvent MouseUp(int button) { return {Kind::MouseUp, button}; }
    static InputEvent Axis(std::string axis, float v) { return {Kind::Axis, 0, {}, KeyCode::None, std::move(axis), v}; }
};

// The event as a line of an input script ("120 touch 0 began 540.5 960"), which ParseScript reads back
// to the same event; empty for an axis or button whose name a script line cannot hold (a space in it).
std::string InputScriptLine(long long frame, const InputEvent& event);

class InputState {
public:
    // Queues an event for the given frame (0: the next frame to run). Events of one frame apply in order.
    void Queue(const InputEvent& event, long long frame = 0);
    // While set, told of every event queued, with the frame it is due (a recorder of a run's input).
    std::function<void(long long frame, const InputEvent& event)> onQueued;
    // An input script: one event per line, "<frame> <event>"; see ParseScript in input.cpp for the forms.
    // Bad lines are skipped with an error line naming the source and line; returns the events queued.
    int LoadScript(const std::string& path);
    int ParseScript(std::string_view text, std::string_view sourceName);
    size_t pendingEvents() const;

    // Called by the frame loop as a frame begins: clears the last frame's edges, then applies the events due.
    void BeginFrame(long long frame, float deltaTime);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A default touch when the index is outside 0..touchCount-1.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool simulateMouseWithTouches = true;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0}; }
    Vector2 mouseScrollDelta() const { return scroll_; }

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", or any axis set by an event.
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;
    // "Fire", "Fire1", "Jump", or any button set by an event.
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;

private:
    struct Queued {
        long long frame;
        InputEvent event;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    void EndFrame();
    void Apply(const InputEvent& e, float deltaTime);
    Touch* FindTouch(int finger);
    const KeyState& Key(KeyCode k) const { return keys_[static_cast<int>(k)]; }

    std::vector<Queued> queue_;
    long long nextFrame_ = 1;
    std::vector<Touch> touches_;
    KeyState keys_[static_cast<int>(KeyCode::Count)];
    KeyState mouse_[3];
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    std::map<std::string, float, std::less<>> axisOverride_;
    std::map<std::string, KeyState, std::less<>> buttons_;
    float smoothHorizontal_ = 0, smoothVertical_ = 0;
};

// Shorthands on the current world's input.
struct Input {
    static InputState& state();
    static int touchCount() { return state().touchCount(); }
    static Touch GetTouch(int i) { return state().GetTouch(i); }
    static bool GetKey(KeyCode k) { return state().GetKey(k); }
    static bool GetKeyDown(KeyCode k) { return state().GetKeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return state().GetKeyUp(k); }
    static bool GetMouseButton(int b) { return state().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return state().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return state().GetMouseButtonUp(b); }
    static Vector3 mousePosition() { return state().mousePosition(); }
    static float GetAxis(std::string_view a) { return state().GetAxis(a); }
    static float GetAxisRaw(std::string_view a) { return state().GetAxisRaw(a); }
    static bool GetButton(std::string_view b) { return state().GetButton(b); }
    static bool GetButtonDown(std::string_view b) { return state().GetButtonDown(b); }
    static bool GetButtonUp(std::string_view b) { return state().GetButtonUp(b); }
};

}  // namespace engine
