/*
 * Publishes the service classes to Lua, one Bind function per group, all working on the same
 * lua_State. Each luabind::Class chain pairs a native member with the name scripts use, so
 * changing a string breaks the scripts that use it while renaming a C++ member does not. Small
 * free functions sit between the two where a script value needs sorting or a member needs a
 * different shape.
 */
#include "services/lua_bindings.h"

#include "engine/game_object.h"
#include "luabind/luabind.h"
#include "services/effect_behaviour.h"
#include "services/game_obj_pool.h"
#include "services/http_request.h"
#include "services/joystick.h"
#include "services/sound_behaviour.h"
#include "services/sound_mgr.h"
#include "services/touch_screen.h"
#include "services/tween_helper.h"

namespace Scripts {
namespace {

// ---- tween helper -----------------------------------------------------------------------------------

// A script value files tweens under its engine object, else under the Lua value's own address (as
// tween.Tween.KillTweensOf finds them).
void SetTargetOf(const tween::TweenPtr& t, const luabind::LuaRef& target) {
    // As gives an empty optional when the value is no engine object, and value_or folds that
    // together with a null object. Both cases end in the address branch, so a plain Lua table used
    // as a target is filed under its own address.
    if (engine::Object* object = target.As<engine::Object*>().value_or(nullptr))
        TweenHelper::SetTarget(t, object);
    else
        TweenHelper::SetTarget(t, target.address());
}

// Makes the same choice as SetTargetOf and has to stay in step with it. Both take a TweenPtr, so
// the type does not tell a sequence from a tween; the script picks by the name it calls.
void SetTargetOfSequence(const tween::TweenPtr& t, const luabind::LuaRef& target) {
    if (engine::Object* object = target.As<engine::Object*>().value_or(nullptr))
        TweenHelper::SetTargetForSequence(t, object);
    else
        TweenHelper::SetTargetForSequence(t, target.address());
}

// Everything here is static, so scripts call it on the class without an instance. OnComplete and
// SetLoops are overloaded, and the casts pick out each signature because the bare name would be
// ambiguous as a template argument. A further overload stays out of reach of scripts until it is
// listed too. SetTarget and SetTargetForSequence go to the adapters above, which accept any Lua
// value.
void BindTweenHelper(lua_State* L) {
    using H = TweenHelper;
    luabind::Class<H>(L, "TweenHelper")
        .StaticMethod<&H::TweenFloat>("TweenFloat")
        .StaticMethod<&H::TweenVector2>("TweenVector2")
        .StaticMethod<&H::TweenVector3>("TweenVector3")
        .StaticMethod<&H::To>("To")
        .StaticOverloaded<static_cast<void (*)(const tween::TweenPtr&, luabind::LuaFunction)>(&H::OnComplete),
                          static_cast<void (*)(const tween::TweenPtr&, luabind::LuaFunction,
                                               luabind::LuaRef)>(&H::OnComplete)>("OnComplete")
        .StaticMethod<&H::OnCompleteForSequence>("OnCompleteForSequence")
        .StaticMethod<&H::SetEase>("SetEase")
        .StaticMethod<&H::SetEaseForSequence>("SetEaseForSequence")
        .StaticMethod<&H::SetDelay>("SetDelay")
        .StaticMethod<&H::SetDelayForSequence>("SetDelayForSequence")
        .StaticOverloaded<static_cast<void (*)(const tween::TweenPtr&, int)>(&H::SetLoops),
                          static_cast<void (*)(const tween::TweenPtr&, int, int)>(&H::SetLoops)>("SetLoops")
        .StaticMethod<&H::SetLoopsForSequence>("SetLoopsForSequence")
        .StaticMethod<&SetTargetOf>("SetTarget")
        .StaticMethod<&SetTargetOfSequence>("SetTargetForSequence")
        .StaticMethod<&H::BreathScale>("BreathScale");
}

// ---- sound ------------------------------------------------------------------------------------------

void BindSound(lua_State* L) {
    // The four properties name a getter and a setter, so an assignment from a script runs the
    // setter's code instead of writing a field. PlayBgMusic is listed once per signature, with one
    // string or two.
    luabind::Class<SoundMgr>(L, "SoundMgr")
        .Base<engine::Component>()
        .Method<&SoundMgr::Init>("Init")
        .Method<&SoundMgr::LoadBundle>("LoadBundle")
        .Method<&SoundMgr::PlaySound>("PlaySound")
        .Overloaded<static_cast<void (SoundMgr::*)(const std::string&)>(&SoundMgr::PlayBgMusic),
                    static_cast<void (SoundMgr::*)(const std::string&, const std::string&)>(
                        &SoundMgr::PlayBgMusic)>("PlayBgMusic")
        .Property<&SoundMgr::soundEnable, &SoundMgr::set_soundEnable>("soundEnable")
        .Property<&SoundMgr::bgmEnable, &SoundMgr::set_bgmEnable>("bgmEnable")
        .Property<&SoundMgr::soundVolumeRatio, &SoundMgr::set_soundVolumeRatio>("soundVolumeRatio")
        .Property<&SoundMgr::bgmVolumeRatio, &SoundMgr::set_bgmVolumeRatio>("bgmVolumeRatio");
    luabind::Class<SoundBehaviour>(L, "SoundBehaviour")
        .Base<engine::Component>()
        .Method<&SoundBehaviour::OnFrameEvtPlaySound>("OnFrameEvtPlaySound");
    // Scripts can read LIFE_TIME from the class but not assign it.
    luabind::Class<EffectBehaviour>(L, "EffectBehaviour")
        .Base<engine::Component>()
        .ReadOnlyStaticField<&EffectBehaviour::LIFE_TIME>("LIFE_TIME");
}

// ---- pools ------------------------------------------------------------------------------------------

engine::Component* CachedComponentByName(GameObjPool& pool, engine::GameObject* go,
                                         const std::string& typeName, bool autoAdd) {
    // The pool comes first in the parameters, which lets Method bind this free function as if it
    // were a member: pool:GetCachedComponent(go, "Name", true).
    return pool.GetCachedComponent(go, typeName, autoAdd);
}

void BindPools(lua_State* L) {
    luabind::Class<GameObjPool>(L, "GameObjPool")
        .Base<engine::Component>()
        .Method<&GameObjPool::Init>("Init")
        .Method<&GameObjPool::CacheTemplate>("CacheTemplate")
        .Method<&GameObjPool::PreLoadTemplate>("PreLoadTemplate")
        .Method<&GameObjPool::GetPooledObject>("GetPooledObject")
        .Method<&GameObjPool::RecyclePooledObject>("RecyclePooledObject")
        .Method<&CachedComponentByName>("GetCachedComponent")
        .Method<&GameObjPool::Clear>("Clear");
    luabind::Class<PooledSceneObject>(L, "PooledSceneObject")
        .Base<engine::Component>()
        .Property<&PooledSceneObject::templatePath>("templatePath")
        .Method<&PooledSceneObject::IsUsed>("IsUsed")
        .Method<&PooledSceneObject::OnUse>("OnUse")
        .Method<&PooledSceneObject::OnRecycle>("OnRecycle");
}

// ---- web pictures -----------------------------------------------------------------------------------

void BindHttp(lua_State* L) {
    // Main and IsCached are not bound, so a script needs the component itself, for instance
    // through Inst_, which it can both fill and read.
    luabind::Class<HttpRequest>(L, "HttpRequest")
        .Base<engine::Component>()
        .Method<&HttpRequest::LoadImgResource>("LoadImgResource")
        .StaticField<&HttpRequest::Inst_>("Inst_");
}

// ---- touch ------------------------------------------------------------------------------------------

// The scripts set the callbacks; reading one tells whether it is set.
template <TouchDelegate TouchScreen::*Slot>
bool HasCallback(const TouchScreen& ts) {
    // The member pointer is a template argument, so each callback slot gets a function of its own.
    // After a script assigns a function, reading the property gives true, not that function, so a
    // script that wants to restore a callback must keep its own reference.
    return static_cast<bool>(ts.*Slot);
}
template <TouchDelegate TouchScreen::*Slot>
void SetCallback(TouchScreen& ts, TouchDelegate fn) {
    // Replaces whatever the slot held; a slot has room for one callback.
    ts.*Slot = std::move(fn);
}

void BindTouch(lua_State* L) {
    luabind::Class<TouchScreen>(L, "TouchScreen")
        .Base<engine::Component>()
        .Property<&HasCallback<&TouchScreen::OnTouchStart>, &SetCallback<&TouchScreen::OnTouchStart>>(
            "OnTouchStart")
        .Property<&HasCallback<&TouchScreen::OnTouchMove>, &SetCallback<&TouchScreen::OnTouchMove>>(
            "OnTouchMove")
        .Property<&HasCallback<&TouchScreen::OnTouchEnd>, &SetCallback<&TouchScreen::OnTouchEnd>>(
            "OnTouchEnd")
        .Field<&TouchScreen::isTouching>("isTouching")
        .Field<&TouchScreen::currentPos>("currentPos");
    // JoyStick is not a Component, so no Base is given, and with no constructor bound here scripts
    // work on an instance native code built. A new CameraSensitivity counts from the next look,
    // and a new StickDefaultPos from the next release. MovingRadius and InvaildRadius are read by
    // the JoyStick constructor alone.
    luabind::Class<JoyStick>(L, "JoyStick")
        .Method<&JoyStick::OnUpdate>("OnUpdate")
        .Field<&JoyStick::DefaultCameraSensitivity>("DefaultCameraSensitivity")
        .Field<&JoyStick::CameraSensitivity>("CameraSensitivity")
        .Field<&JoyStick::MovingRadius>("MovingRadius")
        .Field<&JoyStick::InvaildRadius>("InvaildRadius")
        .Field<&JoyStick::StickDefaultPos>("StickDefaultPos")
        .Field<&JoyStick::StartPos>("StartPos")
        .Field<&JoyStick::MovingPos>("MovingPos");
}

}  // namespace

}  // namespace Scripts

namespace services {

// No class bound here is the Base of another, so these calls do not depend on each other's order;
// what they share is the need for Component to be registered first. A new group needs its call
// added here. Timers have their own registrar, which this one does not call.
void RegisterServicesBindings(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
    BindTweenHelper(L);
    BindSound(L);
    BindPools(L);
    BindHttp(L);
    BindTouch(L);
}

}  // namespace services
