/*
 * Gives Lua scripts the scene: objects and their destruction, game objects, components, transforms
 * and the game clock. Calls that create, find or destroy objects, and those that read or set time,
 * first pass through RunningWorld, which throws when there is no world; calls on an existing
 * object go straight to it. BindSceneTypes registers base classes before the classes derived from
 * them. The converter at the end carries the argument of SendMessage between Lua values and the
 * engine's MessageArg, accepting nil, numbers and strings.
 */
#include "lua/platform_scene_bindings.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "luabind/class.h"
#include "luabind/constants.h"

namespace lua {
namespace {

using luabind::Class;
using luabind::Constants;

using engine::Component;
using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

// The engine stops the process when asked for a world while none runs; a script asking gets an error.
engine::World& RunningWorld() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::runtime_error("no world is running");
    return *world;
}

// A null object is ignored before the world is asked for, so destroying nil, or the same object
// twice, raises no error even when no world runs. A missing delay counts as 0.
void Destroy(engine::Object* object, std::optional<float> delay) {
    if (object) RunningWorld().Destroy(object, delay.value_or(0.0f));
}
// nil, or an object that has been destroyed: scripts cannot see that with ==, since a dead handle is
// still a userdata.
bool IsNull(engine::Object* object) {
    return object == nullptr;
}
void DestroyImmediate(engine::Object* object) {
    if (object) RunningWorld().DestroyImmediate(object);
}

// With no name given the object is called "GameObject".
GameObject* NewGameObject(std::optional<std::string> name) {
    return RunningWorld().CreateGameObject(name.value_or("GameObject"));
}
GameObject* Find(std::string_view nameOrPath) {
    return RunningWorld().Find(nameOrPath);
}
GameObject* FindWithTag(std::string_view tag) {
    return RunningWorld().FindWithTag(tag);
}
void SetName(GameObject& go, std::string name) {
    go.set_name(std::move(name));
}
void SetTag(GameObject& go, std::string tag) {
    go.set_tag(std::move(tag));
}
// Scripts have no C++ types to name, so components are looked up, and in AddComponent created, by
// the text of their type name.
Component* GetComponent(const GameObject& go, std::string_view typeName) {
    return go.GetComponent(typeName);
}
Component* AddComponent(GameObject& go, std::string_view typeName) {
    return go.AddComponent(typeName);
}
// The argument passes through the MessageArg converter at the end of the file, which decides what
// a script may send.
bool SendMessage(GameObject& go, std::string_view method, const engine::MessageArg& arg) {
    return go.SendMessage(method, arg);
}
// Forwards to the component's game object. A component without one gives false, and the test comes
// first so that a null object is never called.
bool SendMessageFromComponent(Component& c, std::string_view method, const engine::MessageArg& arg) {
    return c.gameObject() && c.gameObject()->SendMessage(method, arg);
}

// Without a space argument the engine's default for Translate applies; TranslateIn lets the script
// name Space.World or Space.Self. Rotate and RotateIn are split in the same way.
void Translate(Transform& t, Vector3 delta) {
    t.Translate(delta);
}
void TranslateIn(Transform& t, Vector3 delta, Space space) {
    t.Translate(delta, space);
}
void Rotate(Transform& t, Vector3 euler) {
    t.Rotate(euler);
}
void RotateIn(Transform& t, Vector3 euler, Space space) {
    t.Rotate(euler, space);
}
void LookAtPoint(Transform& t, Vector3 point) {
    t.LookAt(point);
}
void LookAtPointUp(Transform& t, Vector3 point, Vector3 up) {
    t.LookAt(point, up);
}
// Takes the target as a reference and passes its address on, because the engine's overload for a
// transform expects a pointer while the one for a point takes a vector.
void LookAtTarget(Transform& t, const Transform& target) {
    t.LookAt(&target);
}
void SetParent(Transform& t, Transform* parent) {
    t.SetParent(parent);
}
void SetParentKeeping(Transform& t, Transform* parent, bool worldPositionStays) {
    t.SetParent(parent, worldPositionStays);
}
Transform* Child(const Transform& t, int index) {
    // Indices start at 0, unlike Lua's own sequences: with three children 0 to 2 are valid, and -1
    // or 3 throw. The check runs before GetChild, so the engine never sees an index outside the
    // range.
    if (index < 0 || index >= t.childCount()) throw std::out_of_range("child index " + std::to_string(index));
    return t.GetChild(index);
}

// The comma operator runs RunningWorld first, only for its exception, drops the result and returns
// the clock value. The other time functions use the same form, so reading the clock with no world
// running gives an error instead of a number.
float DeltaTime() {
    return (RunningWorld(), engine::Time::deltaTime());
}
float UnscaledDeltaTime() {
    return (RunningWorld(), engine::Time::unscaledDeltaTime());
}
float GameTime() {
    return (RunningWorld(), engine::Time::time());
}
float UnscaledTime() {
    return (RunningWorld(), engine::Time::unscaledTime());
}
float RealtimeSinceStartup() {
    return (RunningWorld(), engine::Time::realtimeSinceStartup());
}
float FixedDeltaTime() {
    return (RunningWorld(), engine::Time::fixedDeltaTime());
}
int64_t FrameCount() {
    return (RunningWorld(), engine::Time::frameCount());
}
float TimeScale() {
    return (RunningWorld(), engine::Time::timeScale());
}
// The guard comes before the write here too, so with no world running the time scale stays
// unchanged.
void SetTimeScale(float scale) {
    (RunningWorld(), engine::Time::set_timeScale(scale));
}

// An empty type that gives Class something to register the name "Time" under. Its members are all
// static, and nothing here creates an instance.
struct TimeClass {};

}  // namespace

// Follows the inheritance chain: Object, then GameObject and Component, then Transform. A class
// moved ahead of its base would name one that is not yet registered.
void BindSceneTypes(lua_State* L) {
    // Supplies the values that the two-argument forms of Translate and Rotate expect.
    Constants(L, "Space").Value("World", Space::World).Value("Self", Space::Self);

    // Destroy, DestroyImmediate and IsNull are static so that they can be given nil; written as
    // methods, a call on nil would fail in Lua before reaching them.
    Class<engine::Object>(L, "Object")
        .Method<&engine::Object::GetInstanceID>("GetInstanceID")
        .StaticMethod<&Destroy>("Destroy")
        .StaticMethod<&DestroyImmediate>("DestroyImmediate")
        .StaticMethod<&IsNull>("IsNull");

    // activeSelf and activeInHierarchy have getters only; a script changes the active flag through
    // SetActive.
    Class<GameObject>(L, "GameObject")
        .Base<engine::Object>()
        .Constructor<&NewGameObject>()
        .Property<&GameObject::name, &SetName>("name")
        .Property<&GameObject::tag, &SetTag>("tag")
        .Property<&GameObject::layer, &GameObject::set_layer>("layer")
        .Property<&GameObject::activeSelf>("activeSelf")
        .Property<&GameObject::activeInHierarchy>("activeInHierarchy")
        .Property<&GameObject::transform>("transform")
        .Method<&GameObject::SetActive>("SetActive")
        .Method<&GameObject::CompareTag>("CompareTag")
        .Method<&GetComponent>("GetComponent")
        .Method<&AddComponent>("AddComponent")
        .Method<&SendMessage>("SendMessage")
        .StaticMethod<&Find>("Find")
        .StaticMethod<&FindWithTag>("FindWithTag");

    Class<Component>(L, "Component")
        .Base<engine::Object>()
        .Property<&Component::gameObject>("gameObject")
        .Property<&Component::transform>("transform")
        .Property<&Component::name>("name")
        .Property<&Component::enabled, &Component::set_enabled>("enabled")
        .Method<&Component::CompareTag>("CompareTag")
        .Method<&SendMessageFromComponent>("SendMessage");

    // Properties with a second function can be assigned, such as position or parent; lossyScale,
    // right, up, root and childCount have only a getter. GetChild is bound to the checked wrapper
    // and not to the engine's own function.
    Class<Transform>(L, "Transform")
        .Base<Component>()
        .Property<&Transform::position, &Transform::set_position>("position")
        .Property<&Transform::localPosition, &Transform::set_localPosition>("localPosition")
        .Property<&Transform::rotation, &Transform::set_rotation>("rotation")
        .Property<&Transform::localRotation, &Transform::set_localRotation>("localRotation")
        .Property<&Transform::eulerAngles, &Transform::set_eulerAngles>("eulerAngles")
        .Property<&Transform::localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles")
        .Property<&Transform::localScale, &Transform::set_localScale>("localScale")
        .Property<&Transform::lossyScale>("lossyScale")
        .Property<&Transform::forward, &Transform::set_forward>("forward")
        .Property<&Transform::right>("right")
        .Property<&Transform::up>("up")
        .Property<&Transform::parent, &Transform::set_parent>("parent")
        .Property<&Transform::root>("root")
        .Property<&Transform::childCount>("childCount")
        .Overloaded<&SetParent, &SetParentKeeping>("SetParent")
        .Method<&Child>("GetChild")
        .Method<&Transform::Find>("Find")
        .Method<&Transform::IsChildOf>("IsChildOf")
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
        .Method<&Transform::DetachChildren>("DetachChildren")
        .Method<&Transform::SetPositionAndRotation>("SetPositionAndRotation")
        .Method<&Transform::TransformPoint>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .Method<&Transform::TransformDirection>("TransformDirection")
        .Method<&Transform::InverseTransformDirection>("InverseTransformDirection")
        .Method<&Transform::RotateAround>("RotateAround")
        .Overloaded<&Translate, &TranslateIn>("Translate")
        .Overloaded<&Rotate, &RotateIn>("Rotate")
        .Overloaded<&LookAtTarget, &LookAtPoint, &LookAtPointUp>("LookAt");

    Class<TimeClass>(L, "Time")
        .StaticProperty<&DeltaTime>("deltaTime")
        .StaticProperty<&UnscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<&GameTime>("time")
        .StaticProperty<&UnscaledTime>("unscaledTime")
        .StaticProperty<&RealtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<&FixedDeltaTime>("fixedDeltaTime")
        .StaticProperty<&FrameCount>("frameCount")
        .StaticProperty<&TimeScale, &SetTimeScale>("timeScale");
}

}  // namespace lua

// The value sits in a variant, so at most one of these tests succeeds. Integers and doubles are
// pushed separately to keep Lua's two number subtypes, and a value that is none of the three
// becomes nil.
void luabind::Converter<engine::MessageArg>::Push(lua_State* L, const engine::MessageArg& arg) {
    if (auto* i = std::get_if<int64_t>(&arg.value))
        lua_pushinteger(L, *i);
    else if (auto* d = std::get_if<double>(&arg.value))
        lua_pushnumber(L, *d);
    else if (auto* s = std::get_if<std::string>(&arg.value))
        lua_pushlstring(L, s->data(), s->size());
    else
        lua_pushnil(L);
}

bool luabind::Converter<engine::MessageArg>::Is(lua_State* L, int index) {
    int type = lua_type(L, index);
    // LUA_TNONE is -1 and LUA_TNIL is 0, so the first comparison accepts both an omitted argument
    // and an explicit nil. The accepted types must match the cases in To.
    return type <= LUA_TNIL || type == LUA_TNUMBER || type == LUA_TSTRING;
}

bool luabind::Converter<engine::MessageArg>::To(lua_State* L, int index, engine::MessageArg& out) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            // Resets the output, so a value it held before does not pass for the argument.
            out = {};
            return true;
        case LUA_TNUMBER:
            // Keeps the subtype: 3 arrives as an int64_t and 3.0 as a double. Reading both as
            // doubles would lose precision for integers beyond 2^53.
            if (lua_isinteger(L, index))
                out = engine::MessageArg(static_cast<int64_t>(lua_tointeger(L, index)));
            else
                out = engine::MessageArg(static_cast<double>(lua_tonumber(L, index)));
            return true;
        case LUA_TSTRING:
            // Copies the text, because Lua's pointer is good only while the string stays
            // reachable. Having switched on the real type, this line never sees a number, which
            // lua_tostring would convert in place on the stack.
            out = engine::MessageArg(std::string(lua_tostring(L, index)));
            return true;
        default:
            // Booleans, tables, functions and userdata end here, with the output left untouched.
            return false;
    }
}
