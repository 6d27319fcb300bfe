#include "lua/platform_bindings.h"

#include "engine/animator.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "luabind/luabind.h"

namespace {

using namespace engine;

GameObject* NewGameObject(const std::string& name) { return GameObject::Create(name); }
GameObject* NewGameObjectDefault() { return GameObject::Create("GameObject"); }
void DestroyObject(Object* o) { Destroy(o); }
void DestroyObjectAfter(Object* o, float delay) { Destroy(o, delay); }
Component* AddComponentByName(GameObject& go, const std::string& type) { return go.AddComponent(type); }
Component* GetComponentByName(GameObject& go, const std::string& type) { return go.GetComponent(type); }
Transform* FindChild(Transform& t, const std::string& path) { return t.Find(path); }
void SetParentKeep(Transform& t, Transform* parent) { t.SetParent(parent, true); }
void SetParentWith(Transform& t, Transform* parent, bool worldPositionStays) { t.SetParent(parent, worldPositionStays); }
int KeyCodeOf(const std::string& name) { return static_cast<int>(KeyCodeFromName(name)); }
bool GetKeyDown(const std::string& key) { return Input::GetKeyDown(KeyCodeFromName(key)); }
bool GetKey(const std::string& key) { return Input::GetKey(KeyCodeFromName(key)); }
bool GetKeyUp(const std::string& key) { return Input::GetKeyUp(KeyCodeFromName(key)); }
void LogInfo(const std::string& s) { Log::Info(s); }
void LogWarning(const std::string& s) { Log::Warning(s); }
void LogError(const std::string& s) { Log::Error(s); }
std::string PlatformNameNow() { return PlatformName(Application::platform()); }
float DeltaTime() { return Time::deltaTime(); }
float GameTime() { return Time::time(); }
float RealTime() { return Time::realtimeSinceStartup(); }
long long FrameCount() { return Time::frameCount(); }
float TimeScale() { return Time::timeScale(); }
void SetTimeScale(float s) { Time::set_timeScale(s); }
void PlayState(Animator& a, const std::string& state) { a.Play(state); }
void CrossFadeState(Animator& a, const std::string& state, float duration) { a.CrossFade(state, duration); }
float NormalizedTime(const Animator& a) { return a.GetCurrentAnimatorStateInfo().normalizedTime; }
std::string CurrentState(const Animator& a) { return a.GetCurrentAnimatorStateInfo().name; }

}  // namespace

void RegisterPlatformBindings(luabind::State& state) {
    lua_State* L = state.L();
    luabind::Class<Object>(L, "Engine.Object").Method<&Object::GetInstanceID>("GetInstanceID");
    luabind::Class<GameObject>(L, "GameObject")
        .Base<Object>()
        .Constructor<&NewGameObjectDefault, &NewGameObject>()
        .Property<&GameObject::name, &GameObject::set_name>("name")
        .Property<&GameObject::tag, &GameObject::set_tag>("tag")
        .Property<&GameObject::layer, &GameObject::set_layer>("layer")
        .Property<&GameObject::transform>("transform")
        .Property<&GameObject::activeSelf>("activeSelf")
        .Property<&GameObject::activeInHierarchy>("activeInHierarchy")
        .Method<&GameObject::SetActive>("SetActive")
        .Method<&GameObject::CompareTag>("CompareTag")
        .Method<&AddComponentByName>("AddComponent")
        .Method<&GetComponentByName>("GetComponent")
        .StaticMethod<&GameObject::Find>("Find")
        .StaticMethod<&GameObject::FindWithTag>("FindWithTag")
        .StaticMethod<&DestroyObject>("Destroy")
        .StaticMethod<&DestroyObjectAfter>("DestroyAfter")
        .StaticMethod<&DontDestroyOnLoad>("DontDestroyOnLoad");
    luabind::Class<Component>(L, "Component")
        .Base<Object>()
        .Property<&Component::gameObject>("gameObject")
        .Property<&Component::transform>("transform")
        .Property<&Component::enabled, &Component::set_enabled>("enabled")
        .Property<&Component::isActiveAndEnabled>("isActiveAndEnabled")
        .Method<&Component::TypeName>("TypeName");
    luabind::Class<Transform>(L, "Transform")
        .Base<Component>()
        .Property<&Transform::position, &Transform::set_position>("position")
        .Property<&Transform::localPosition, &Transform::set_localPosition>("localPosition")
        .Property<&Transform::rotation, &Transform::set_rotation>("rotation")
        .Property<&Transform::localRotation, &Transform::set_localRotation>("localRotation")
        .Property<&Transform::eulerAngles, &Transform::set_eulerAngles>("eulerAngles")
        .Property<&Transform::localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles")
        .Property<&Transform::localScale, &Transform::set_localScale>("localScale")
        .Property<&Transform::parent>("parent")
        .Property<&Transform::childCount>("childCount")
        .Property<&Transform::forward>("forward")
        .Property<&Transform::right>("right")
        .Property<&Transform::up>("up")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&FindChild>("Find")
        .Overloaded<&SetParentKeep, &SetParentWith>("SetParent")
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex");
    luabind::Class<Camera>(L, "Camera")
        .Base<Component>()
        .StaticProperty<&Camera::main>("main")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint");
    luabind::Class<Animator>(L, "Animator")
        .Base<Component>()
        .Field<&Animator::speed>("speed")
        .Method<&PlayState>("Play")
        .Method<&CrossFadeState>("CrossFade")
        .Method<&NormalizedTime>("NormalizedTime")
        .Method<&CurrentState>("CurrentState");
    luabind::Class<Time>(L, "Time")
        .StaticProperty<&DeltaTime>("deltaTime")
        .StaticProperty<&GameTime>("time")
        .StaticProperty<&RealTime>("realtimeSinceStartup")
        .StaticProperty<&FrameCount>("frameCount")
        .StaticProperty<&TimeScale, &SetTimeScale>("timeScale");
    luabind::Class<Input>(L, "Input")
        .StaticProperty<&Input::touchCount>("touchCount")
        .StaticMethod<&GetKey>("GetKey")
        .StaticMethod<&GetKeyDown>("GetKeyDown")
        .StaticMethod<&GetKeyUp>("GetKeyUp")
        .StaticMethod<&Input::GetMouseButton>("GetMouseButton")
        .StaticMethod<&Input::GetMouseButtonDown>("GetMouseButtonDown")
        .StaticMethod<&Input::GetAxis>("GetAxis")
        .StaticMethod<&KeyCodeOf>("KeyCode");
    luabind::Class<Screen>(L, "Screen").StaticProperty<&Screen::width>("width").StaticProperty<&Screen::height>("height");
    luabind::Class<Application>(L, "Application")
        .StaticProperty<&PlatformNameNow>("platform")
        .StaticProperty<&Application::persistentDataPath>("persistentDataPath")
        .StaticProperty<&Application::streamingAssetsPath>("streamingAssetsPath")
        .StaticMethod<&Application::Quit>("Quit");
    luabind::Class<Prefs>(L, "PlayerPrefs")
        .StaticMethod<&Prefs::GetInt>("GetInt")
        .StaticMethod<&Prefs::SetInt>("SetInt")
        .StaticMethod<&Prefs::GetFloat>("GetFloat")
        .StaticMethod<&Prefs::SetFloat>("SetFloat")
        .StaticMethod<&Prefs::GetString>("GetString")
        .StaticMethod<&Prefs::SetString>("SetString")
        .StaticMethod<&Prefs::HasKey>("HasKey")
        .StaticMethod<&Prefs::DeleteKey>("DeleteKey");
    luabind::Class<Log>(L, "Debug")
        .StaticMethod<&LogInfo>("Log")
        .StaticMethod<&LogWarning>("LogWarning")
        .StaticMethod<&LogError>("LogError");
}
