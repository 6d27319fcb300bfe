/*
 * Registers the platform layer in a Lua state, binding the general engine classes here and calling
 * the other registrars for the rest. The free functions translate between what scripts pass,
 * mostly strings, and the key codes, events and state records the engine works with.
 * RegisterPlatformBindings fixes the order: math and scene types, then the classes bound here,
 * then assets, UI and tweens. Nothing is cached between calls, so key names, the platform and
 * animator state are looked up afresh each time.
 */
#include "lua/platform_bindings.h"

#include "engine/animator.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen.h"
#include "lua/platform_asset_bindings.h"
#include "lua/platform_math_bindings.h"
#include "lua/platform_scene_bindings.h"
#include "lua/platform_tween_bindings.h"
#include "lua/platform_ui_bindings.h"
#include "luabind/luabind.h"

namespace lua {
namespace {

using namespace engine;

// Gives scripts the numeric value of the same lookup that GetKey, GetKeyDown and GetKeyUp make
// from a name.
int KeyCodeOf(const std::string& name) {
    return static_cast<int>(KeyCodeFromName(name));
}
bool GetKeyDown(const std::string& key) {
    return Input::GetKeyDown(KeyCodeFromName(key));
}
bool GetKey(const std::string& key) {
    return Input::GetKey(KeyCodeFromName(key));
}
bool GetKeyUp(const std::string& key) {
    return Input::GetKeyUp(KeyCodeFromName(key));
}
void LogInfo(const std::string& s) {
    Log::Info(s);
}
void LogWarning(const std::string& s) {
    Log::Warning(s);
}
void LogError(const std::string& s) {
    Log::Error(s);
}
// Returns the platform as text, so scripts compare strings and need no enum bound for it.
std::string PlatformNameNow() {
    return PlatformName(Application::platform());
}
// Fixes the argument list to a state name; any further parameters of Play keep the engine's
// defaults. CrossFadeState does the same with a duration added.
void PlayState(Animator& a, const std::string& state) {
    a.Play(state);
}
void CrossFadeState(Animator& a, const std::string& state, float duration) {
    a.CrossFade(state, duration);
}
// Fetches the state info anew on every call, so a script polling this sees progress. CurrentState
// makes a separate fetch, and the two values belong together only while the animator has not
// advanced between the calls.
float NormalizedTime(const Animator& a) {
    return a.GetCurrentAnimatorStateInfo().normalizedTime;
}
std::string CurrentState(const Animator& a) {
    return a.GetCurrentAnimatorStateInfo().name;
}
// A finger as a script that plays by itself moves it: "Began", "Moved" or "Ended" at a screen point,
// applied as the next frame begins, as a window's or an input script's touches are. False for another phase.
bool QueueTouch(const std::string& phase, int finger, float x, float y) {
    // The comparison is exact, including case: "Began" queues an event, while "began" falls
    // through to the last branch, queues nothing and returns false.
    if (phase == "Began")
        Input::state().Queue(InputEvent::TouchBegan(finger, {x, y}));
    else if (phase == "Moved")
        Input::state().Queue(InputEvent::TouchMoved(finger, {x, y}));
    else if (phase == "Ended")
        Input::state().Queue(InputEvent::TouchEnded(finger, {x, y}));
    else
        return false;
    // True says that the event was queued, not that it has taken effect; touchCount read straight
    // afterwards need not show it yet.
    return true;
}

}  // namespace

void RegisterPlatformBindings(luabind::State& state) {
    lua_State* L = state.L();
    // Base classes and value types first: every later class names Component or carries vectors.
    lua::BindMathTypes(L);
    lua::BindSceneTypes(L);
    luabind::Class<Camera>(L, "Camera")
        .Base<Component>()
        .StaticProperty<&Camera::main>("main")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint");
    // Play and CrossFade go through the wrappers above, and the two readers are bound as methods,
    // so a script writes animator:NormalizedTime() with parentheses, unlike the speed field.
    luabind::Class<Animator>(L, "Animator")
        .Base<Component>()
        .Field<&Animator::speed>("speed")
        .Method<&PlayState>("Play")
        .Method<&CrossFadeState>("CrossFade")
        .Method<&NormalizedTime>("NormalizedTime")
        .Method<&CurrentState>("CurrentState");
    luabind::Class<LineRenderer>(L, "Engine.LineRenderer")
        .Base<Component>()
        .Property<&LineRenderer::positionCount, &LineRenderer::set_positionCount>("positionCount")
        .Method<&LineRenderer::SetPosition>("SetPosition")
        .Method<&LineRenderer::GetPosition>("GetPosition")
        .Field<&LineRenderer::startWidth>("startWidth")
        .Field<&LineRenderer::endWidth>("endWidth");
    // Only static members are bound, so scripts use Input as a table of functions and never need
    // an instance. Screen, Application, Prefs and Debug work the same way.
    luabind::Class<Input>(L, "Input")
        .StaticProperty<&Input::touchCount>("touchCount")
        .StaticMethod<&GetKey>("GetKey")
        .StaticMethod<&GetKeyDown>("GetKeyDown")
        .StaticMethod<&GetKeyUp>("GetKeyUp")
        .StaticMethod<&Input::GetMouseButton>("GetMouseButton")
        .StaticMethod<&Input::GetMouseButtonDown>("GetMouseButtonDown")
        .StaticMethod<&Input::GetAxis>("GetAxis")
        .StaticMethod<&KeyCodeOf>("KeyCode")
        .StaticMethod<&QueueTouch>("QueueTouch");
    luabind::Class<Screen>(L, "Screen")
        .StaticProperty<&Screen::width>("width")
        .StaticProperty<&Screen::height>("height");
    luabind::Class<Application>(L, "Application")
        .StaticProperty<&PlatformNameNow>("platform")
        .StaticProperty<&Application::persistentDataPath>("persistentDataPath")
        .StaticProperty<&Application::streamingAssetsPath>("streamingAssetsPath")
        .StaticMethod<&Application::Quit>("Quit")
        .StaticMethod<&Application::GetScriptSetting>("GetScriptSetting");
    luabind::Class<Prefs>(L, "Prefs")
        .StaticMethod<&Prefs::GetInt>("GetInt")
        .StaticMethod<&Prefs::SetInt>("SetInt")
        .StaticMethod<&Prefs::GetFloat>("GetFloat")
        .StaticMethod<&Prefs::SetFloat>("SetFloat")
        .StaticMethod<&Prefs::GetString>("GetString")
        .StaticMethod<&Prefs::SetString>("SetString")
        .StaticMethod<&Prefs::HasKey>("HasKey")
        .StaticMethod<&Prefs::DeleteKey>("DeleteKey");
    // The Lua names differ from the C++ ones: Debug.Log("x") runs LogInfo, which ends in
    // Log::Info.
    luabind::Class<Log>(L, "Debug")
        .StaticMethod<&LogInfo>("Log")
        .StaticMethod<&LogWarning>("LogWarning")
        .StaticMethod<&LogError>("LogError");
    // Must stay after BindSceneTypes, because it adds Instantiate to GameObject and names
    // Component as the base of the skeletal component.
    RegisterAssetBindings(state);
    RegisterUiBindings(state);
    lua::BindTweenTypes(L);
}

}  // namespace lua
