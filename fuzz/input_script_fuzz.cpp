// Input scripts drive a run without a player (--input FILE, the sample game's autoplay): every line is
// outside input. Parses the script into a fresh input state, then applies its events frame by frame and
// reads the state each frame as a game would.
//
// Promises checked: the count returned is the number of events queued; touches, axes and mouse movement hold
// finite numbers (a game turns them into rays and UI positions); a virtual axis stays within -1..1.
#include <cmath>
#include <limits>
#include <string>

#include "engine/input.h"
#include "fuzz_support.h"

namespace {

using namespace engine;
using qbfuzz::Check;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void ReadFrame(const InputState& input) {
    Check(input.touchCount() >= 0);
    for (int i = 0; i < input.touchCount(); ++i) {
        Touch t = input.GetTouch(i);
        Check(Finite(t.position) && Finite(t.rawPosition) && Finite(t.deltaPosition));
    }
    (void)input.GetTouch(input.touchCount());
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        KeyCode key = static_cast<KeyCode>(k);
        (void)input.GetKey(key);
        (void)input.GetKeyDown(key);
        (void)input.GetKeyUp(key);
        Check(KeyCodeFromName(KeyCodeName(key)) == key);
    }
    for (int b = -1; b <= 3; ++b)
        (void)(input.GetMouseButton(b) + input.GetMouseButtonDown(b) + input.GetMouseButtonUp(b));
    Vector3 mouse = input.mousePosition();
    Check(std::isfinite(mouse.x) && std::isfinite(mouse.y));
    Check(Finite(input.mouseScrollDelta()));
    for (const char* axis :
         {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Throttle"}) {
        float v = input.GetAxis(axis), raw = input.GetAxisRaw(axis);
        Check(std::isfinite(v) && std::isfinite(raw));
    }
    for (const char* axis : {"Horizontal", "Vertical", "Throttle"}) {
        float v = input.GetAxis(axis);
        Check(v >= -1 && v <= 1);
    }
    for (const char* button : {"Fire", "Fire1", "Jump", "Menu"})
        (void)(input.GetButton(button) + input.GetButtonDown(button) + input.GetButtonUp(button));
    (void)(input.anyKey() + input.anyKeyDown());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputState input;
    int queued = input.ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    Check(queued >= 0 && static_cast<size_t>(queued) == input.pendingEvents());
    for (long long frame = 1; frame <= 6; ++frame) {
        input.BeginFrame(frame, 1.0f / 60.0f);
        ReadFrame(input);
    }
    // A frame far beyond those a run reaches.
    input.BeginFrame(std::numeric_limits<long long>::max() - 1, 1.0f / 60.0f);
    ReadFrame(input);
    return 0;
}
