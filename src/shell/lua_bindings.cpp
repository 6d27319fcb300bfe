/*
 * Exposes the shell's classes to Lua by registering them, with their members, on a given state.
 * RegisterShellBindings runs the binders in turn, and those whose classes extend the entity
 * framework ask the state's registry which base is available. Small adapter functions sit between
 * the scripts and the C++ members: they wrap Lua functions as C++ callbacks, give each overload a
 * name of its own and stop null components before they are dereferenced. Results go back as return
 * values or, later, through the wrapped callbacks.
 */
#include "shell/lua_bindings.h"

#include "ecs/console/my_console.h"
#include "ecs/lua/lua_value.h"
#include "engine/animator.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "luabind/luabind.h"
#include "sdk/lua_bindings.h"
#include "services/game_obj_pool.h"
#include "services/http_request.h"
#include "services/sound_mgr.h"
#include "services/timer_mgr.h"
#include "shell/entry.h"
#include "shell/game_context.h"
#include "shell/panels.h"
#include "shell/scripts_assist.h"
#include "shell/shell_random.h"
#include "shell/utils.h"
#include "skeletal/skeleton_animation.h"
#include "ui/ui_component.h"

namespace Scripts {
namespace {

using engine::Component;
using engine::GameObject;
using GameMain::ECS::Value;
using luabind::LuaFunction;

template <class T>
bool IsBound(lua_State* L) {
    // The lookup uses the registry belonging to L, so the answer holds for that state at this
    // moment: a type registered later still counts as unbound now.
    return luabind::RegistryOf(L)->Find(luabind::TypeKeyOf<T>()) != nullptr;
}

Assist::Callback Call0(LuaFunction f) {
    // The lambda holds its own copy of the handle, so the callback can fire after the binding
    // function has returned. An unset handle would still give a non-empty callback, which is why
    // optional callbacks are tested before they are wrapped.
    return [f] { f.Call(); };
}

sdk::TextCallback Text(LuaFunction f) {
    return [f](const std::string& body) { f.Call(body); };
}

// ---- Entry -------------------------------------------------------------------------------------------

Entry* EntryInst() {
    return Entry::Inst;
}

// The shell's components name the entity framework's classes as their bases once those are bound (the
// program registers the framework first); a state without them still gets the shell's own members.
template <class T, class Framework>
void BaseOf(luabind::Class<T>& c, lua_State* L) {
    if (IsBound<Framework>(L))
        c.template Base<Framework>();
    else
        c.template Base<Component>();
}

void BindEntry(lua_State* L) {
    luabind::Class<Entry> entry(L, "Entry");
    BaseOf<Entry, GlobalComponent>(entry, L);
    entry.StaticProperty<&EntryInst>("Inst")
        .StaticField<&Entry::Console>("Console")
        .StaticField<&Entry::LuaHelper>("LuaHelper")
        .StaticField<&Entry::LuaMgr>("LuaMgr")
        .StaticField<&Entry::GameMgr>("GameMgr")
        .StaticField<&Entry::HttpRequest>("HttpRequest")
        .StaticField<&Entry::GameObjPool>("GameObjPool")
        .StaticField<&Entry::TimerMgr>("TimerMgr")
        .StaticField<&Entry::SoundMgr>("SoundMgr")
        .StaticField<&Entry::NetHandle>("NetHandle")
        .StaticField<&Entry::LoginTime>("LoginTime")
        .StaticMethod<&Entry::setNetHandle>("setNetHandle")
        .Field<&Entry::myFont>("myFont")
        .Field<&Entry::myFont1>("myFont1")
        .Field<&Entry::IsGameRunning>("IsGameRunning")
        .Field<&Entry::LoginDone>("LoginDone")
        .Method<&Entry::OnLoading>("OnLoading")
        .Method<&Entry::OnLoginZOBL>("OnLoginZOBL");
}

// ---- Scripts.Assist ----------------------------------------------------------------------------------

Assist* AssistInstance() {
    return Assist::Instance;
}

void UncompressedAssetBundleInPkg(LuaFunction callback) {
    Assist::UncompressedAssetBundleInPkg(Call0(callback));
}

void LoadAssetBundleAsync(const std::string& path, LuaFunction progress, LuaFunction finished,
                          Value userData) {
    // A function the script leaves out stays an empty std::function, so the loader sees no
    // callback instead of a wrapper round an unset handle.
    Assist::ProgressCallback onProgress;
    if (progress) onProgress = [progress](const std::string& p, float f) { progress.Call(p, f); };
    Assist::FinishedCallback onFinished;
    if (finished)
        onFinished = [finished](const std::string& p, std::shared_ptr<engine::AssetBundle> bundle,
                                const Value& data) { finished.Call(p, bundle, data); };
    Assist::LoadAssetBundleAsync(path, std::move(onProgress), std::move(onFinished), std::move(userData));
}

// A binding needs the address of one definite function, so the integer and float forms each get a
// named adapter; both are then registered as Random.
int32_t RandomInt(int32_t min, int32_t max) {
    return Assist::Random(min, max);
}
float RandomFloat(float min, float max) {
    return Assist::Random(min, max);
}
GameObject* ChildOfObject(GameObject* go, const std::string& path) {
    return Assist::Child(go, path);
}
// A component stands for the object it sits on: the search starts from its transform. A null
// component gives null at once, because transform() could not be called on it.
GameObject* ChildOfComponent(Component* go, const std::string& path) {
    return go ? Assist::Child(go->transform(), path) : nullptr;
}
GameObject* PeerOfObject(GameObject* go, const std::string& path) {
    return Assist::Peer(go, path);
}
GameObject* PeerOfComponent(Component* go, const std::string& path) {
    return go ? Assist::Peer(go->transform(), path) : nullptr;
}
Component* GetOfObject(GameObject* go, const std::string& path, const std::string& type) {
    return Assist::Get(go, path, type);
}
Component* GetOfComponent(Component* go, const std::string& path, const std::string& type) {
    return go ? Assist::Get(go->gameObject(), path, type) : nullptr;
}
Component* AddToObject(GameObject* go, const std::string& type) {
    return Assist::Add(go, type);
}
Component* AddToComponent(Component* go, const std::string& type) {
    return go ? Assist::Add(go->gameObject(), type) : nullptr;
}
void ClearChildOfObject(GameObject* go) {
    Assist::ClearChild(go ? go->transform() : nullptr);
}
void ClearChildOfComponent(Component* go) {
    Assist::ClearChild(go ? go->transform() : nullptr);
}
// Scripts hand the animation over as a plain Component. dynamic_cast gives null for a component of
// another class as well as for null itself, so both reach Assist as a null animation.
void CreateSkeletalAniEvent(Component* ani, bool isAdd, LuaFunction evt) {
    Assist::CreateSkeletalAniEvent(dynamic_cast<skeletal::SkeletonAnimation*>(ani), isAdd, evt);
}

void WritePrefsData(Assist& a, const std::string& key, const std::string& da, Value value) {
    a.WritePrefsData(key, da, value);
}
Value GetPrefsData(Assist& a, const std::string& key) {
    return a.GetPrefsData(key);
}
void DeletePrefsData(Assist& a, const std::string& key) {
    a.DeletePrefsData(key);
}

// Starts the delay and returns nothing; Delay below is the form for scripts that need a handle to
// the routine.
void DelayCall(Assist& a, float time, LuaFunction call) {
    a.DelayCall(time, Call0(call));
}
// The routine goes into a shared_ptr so that Lua can keep it as an object. A script can, for
// example, hold the result of Delay(2, f) and later pass it to Yield or Cor with a second
// function.
std::shared_ptr<AssistRoutine> Delay(Assist& a, float time, LuaFunction call) {
    return std::make_shared<AssistRoutine>(a.Delay(time, Call0(call)));
}
void YieldRoutine(Assist& a, std::shared_ptr<AssistRoutine> cor, LuaFunction callback) {
    a.Yield(std::move(cor), callback ? Call0(callback) : Assist::Callback());
}
void YieldSeconds(Assist& a, float seconds, LuaFunction callback) {
    a.Yield(seconds, callback ? Call0(callback) : Assist::Callback());
}
// Cor takes the same two kinds of first argument as Yield, a routine or a number of seconds, but
// hands back a new routine, so waits can be chained from Lua.
std::shared_ptr<AssistRoutine> CorRoutine(Assist& a, std::shared_ptr<AssistRoutine> cor,
                                          LuaFunction callback) {
    return std::make_shared<AssistRoutine>(
        a.Cor(std::move(cor), callback ? Call0(callback) : Assist::Callback()));
}
std::shared_ptr<AssistRoutine> CorSeconds(Assist& a, float seconds, LuaFunction callback) {
    return std::make_shared<AssistRoutine>(a.Cor(seconds, callback ? Call0(callback) : Assist::Callback()));
}

// The value is stored in the backend object and not in Assist, so scripts and native code that
// reads Backend().UlrHt share one setting.
std::string GetUlrHt(Assist& a) {
    return a.Backend().UlrHt;
}
void SetUlrHt(Assist& a, const std::string& url) {
    a.Backend().UlrHt = url;
}
void GetZOBLUserInfo(Assist& a, LuaFunction suc, LuaFunction fail, const std::string& pass) {
    a.Backend().GetZOBLUserInfo(Text(suc), Text(fail), pass);
}
void HeartRequest(Assist& a, LuaFunction suc, LuaFunction fail, const std::string& pass) {
    a.Backend().HeartRequest(Text(suc), Text(fail), pass);
}
void RsaRequest(Assist& a, LuaFunction suc, LuaFunction fail, const std::string& pass) {
    a.Backend().RsaRequest(Text(suc), Text(fail), pass);
}
void GetZOBLSpace(Assist& a, LuaFunction suc, LuaFunction fail, sdk::StoreCommand data,
                  const std::string& pass, int32_t accountId) {
    a.Backend().GetZOBLSpace(Text(suc), Text(fail), data, pass, accountId);
}
void GetZOBLInfo(Assist& a, LuaFunction suc, LuaFunction fail) {
    a.Backend().GetZOBLInfo(Text(suc), Text(fail));
}
void GetJsonData(Assist& a, LuaFunction suc, LuaFunction fail) {
    a.Backend().GetJsonData(Text(suc), Text(fail));
}
void SetKey(Assist& a, const std::string& ky1, const std::string& ky2) {
    a.Backend().setKey(ky1, ky2);
}

void BindAssist(lua_State* L) {
    // Registered without members: to Lua a routine is an opaque handle to pass back to Yield and
    // Cor. It comes before Assist, whose methods take and return it.
    luabind::Class<AssistRoutine>(L, "Scripts.AssistRoutine");
    luabind::Class<Assist> assist(L, "Scripts.Assist");
    if (IsBound<GameMain::ECS::Assist>(L))
        assist.Base<GameMain::ECS::Assist>();
    else
        assist.Base<Component>();
    // Whatever takes a Lua function goes through an adapter above, which turns it into a C++
    // callback; members such as MD5 and FileExist are bound directly.
    assist.StaticProperty<&AssistInstance>("Instance")
        .StaticField<&Assist::m_strPath>("m_strPath")
        .StaticProperty<&Assist::SandBoxPath>("SandBoxPath")
        .StaticProperty<&Assist::InPkgPath>("InPkgPath")
        .StaticProperty<&Assist::LuaPath>("LuaPath")
        .StaticProperty<&Assist::DataPath>("DataPath")
        .StaticProperty<&Assist::LuaPathOnSandBox>("LuaPathOnSandBox")
        .StaticProperty<&Assist::LuaPathOnPkg>("LuaPathOnPkg")
        .StaticMethod<&UncompressedAssetBundleInPkg>("UncompressedAssetBundleInPkg")
        .StaticMethod<&LoadAssetBundleAsync>("LoadAssetBundleAsync")
        .StaticMethod<&Assist::MD5>("MD5")
        .StaticMethod<&Assist::Md5file>("Md5file")
        .StaticMethod<&Assist::FileExist>("FileExist")
        .StaticMethod<&Assist::Int>("Int")
        .StaticMethod<&Assist::Float>("Float")
        .StaticMethod<&Assist::Long>("Long")
        .StaticOverloaded<&RandomInt, &RandomFloat>("Random")
        .StaticMethod<&Assist::Uid>("Uid")
        .StaticMethod<&Assist::GetTime>("GetTime")
        .StaticOverloaded<&ChildOfObject, &ChildOfComponent>("Child")
        .StaticOverloaded<&PeerOfObject, &PeerOfComponent>("Peer")
        .StaticOverloaded<&GetOfObject, &GetOfComponent>("Get")
        .StaticOverloaded<&AddToObject, &AddToComponent>("Add")
        .StaticOverloaded<&ClearChildOfObject, &ClearChildOfComponent>("ClearChild")
        .StaticMethod<&Assist::ClearMemory>("ClearMemory")
        .StaticMethod<&Assist::ScreenToScenePos>("ScreenToScenePos")
        .StaticMethod<&Assist::ClampAngle>("ClampAngle")
        .StaticMethod<&Assist::BuildMainObject>("BuildMainObject")
        .StaticMethod<&Assist::CreateSkeletalAnimation>("CreateSkeletalAnimation")
        .StaticMethod<&CreateSkeletalAniEvent>("CreateSkeletalAniEvent")
        .Method<&WritePrefsData>("WritePrefsData")
        .Method<&GetPrefsData>("GetPrefsData")
        .Method<&DeletePrefsData>("DeletePrefsData")
        .Method<&DelayCall>("DelayCall")
        .Method<&Delay>("Delay")
        .Overloaded<&YieldRoutine, &YieldSeconds>("Yield")
        .Overloaded<&CorRoutine, &CorSeconds>("Cor")
        .Property<&Assist::IsShowFPS, &Assist::SetIsShowFPS>("IsShowFPS")
        .Property<&Assist::IsShowDebug, &Assist::SetIsShowDebug>("IsShowDebug")
        .Property<&GetUlrHt, &SetUlrHt>("UlrHt")
        .Method<&GetZOBLUserInfo>("GetZOBLUserInfo")
        .Method<&HeartRequest>("HeartRequest")
        .Method<&RsaRequest>("RsaRequest")
        .Method<&GetZOBLSpace>("GetZOBLSpace")
        .Method<&GetZOBLInfo>("GetZOBLInfo")
        .Method<&GetJsonData>("GetJsonData")
        .Method<&SetKey>("setKey");
}

// ---- Utils -------------------------------------------------------------------------------------------

Component* AddMissingComponent(GameObject* obj, const std::string& type) {
    return Utils::AddMissingComponent(obj, type);
}
void AniFinish(engine::Animator* ani, const std::string& aniName, LuaFunction action) {
    Utils::AniFinish(ani, aniName, Call0(action));
}

// Utils.Shuffle(t): the sequence 1..#t in place.
int ShuffleTable(lua_State* L) {
    // Raises a Lua error for anything but a table, because the raw accesses below must have one.
    luaL_checktype(L, 1, LUA_TTABLE);
    // The raw length ignores a __len metamethod. With 0 or 1 elements the loop below does not run.
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 1));
    // A Fisher-Yates shuffle from the end: slot i swaps with a slot drawn from 1 to i, both
    // included, so a value may stay where it is and a slot once passed is final. With {a, b, c},
    // drawing j = 1 at i = 3 gives {c, b, a}; drawing j = 2 at i = 2 then leaves it so.
    for (lua_Integer i = n; i >= 2; --i) {
        std::uniform_int_distribution<lua_Integer> pick(1, i);
        lua_Integer j = pick(ShellRandom());
        // Both values go on the stack before either is written. The first lua_rawseti pops the old
        // t[j] into slot i, the second pops the old t[i] into slot j. The stack is level again
        // after each round, so a long table does not pile up values.
        lua_rawgeti(L, 1, i);
        lua_rawgeti(L, 1, j);
        lua_rawseti(L, 1, i);
        lua_rawseti(L, 1, j);
    }
    return 0;
}

// Shuffle is bound raw because it must reorder the caller's own table through the Lua stack.
void BindUtils(lua_State* L) {
    luabind::Class<Utils>(L, "Utils")
        .StaticMethod<&Utils::GetTickCount>("GetTickCount")
        .StaticMethod<&AddMissingComponent>("AddMissingComponent")
        .StaticMethod<&AniFinish>("AniFinish")
        .RawStaticMethod("Shuffle", &ShuffleTable)
        .StaticMethod<&Utils::WorldToUIPoint>("WorldToUIPoint");
}

// ---- GameContext and the panels ----------------------------------------------------------------------

std::shared_ptr<GameContext> ContextInst() {
    // Reading GameContext.Inst from a script creates the context if nothing has done so yet. The
    // shared_ptr is returned by value, so a context dropped with ResetInstance lives on while
    // someone still holds the result.
    return GameContext::Inst();
}
GameObject* ContextRoot(const GameContext& c) {
    return c.Root();
}
std::shared_ptr<GameMain::ECS::Feature> ContextSystem(const GameContext& c) {
    return c.System();
}

void BindGameContext(lua_State* L) {
    luabind::Class<GameContext> context(L, "GameContext");
    // There is no fallback base here: GameContext is not an engine Component, so without the
    // framework it is bound with its own members alone.
    if (IsBound<GameMain::ECS::Context>(L)) context.Base<GameMain::ECS::Context>();
    context.StaticProperty<&ContextInst>("Inst")
        .Property<&ContextRoot>("Root")
        .Property<&ContextSystem>("_System")
        .Method<&GameContext::Initialize>("Initialize")
        .Method<&GameContext::OnUpdate>("OnUpdate");
}

void BindPanels(lua_State* L) {
    // PanelComponent comes first because LoadingPanel and LoginPanel name it as their base.
    // CoverPanel derives from the framework's component directly and is registered with no members
    // of its own.
    luabind::Class<PanelComponent> panel(L, "PanelComponent");
    BaseOf<PanelComponent, GameMain::ECS::EntityComponent>(panel, L);
    panel.Field<&PanelComponent::Title>("Title")
        .Field<&PanelComponent::IsTop>("IsTop")
        .Property<&PanelComponent::View>("View")
        .Method<&PanelComponent::InitPanel>("InitPanel")
        .Method<&PanelComponent::ClosePanel>("ClosePanel");
    luabind::Class<LoadingPanel>(L, "LoadingPanel")
        .Base<PanelComponent>()
        .StaticField<&LoadingPanel::Inst>("Inst")
        .Method<&LoadingPanel::SetLoadingTitle>("SetLoadingTitle")
        .Method<&LoadingPanel::LoadingAt0>("LoadingAt0")
        .Method<&LoadingPanel::LoadingAt>("LoadingAt")
        .Method<&LoadingPanel::LoadingAt2>("LoadingAt2")
        .Method<&LoadingPanel::LoadingAt100>("LoadingAt100");
    luabind::Class<LoginPanel>(L, "LoginPanel").Base<PanelComponent>().StaticField<&LoginPanel::Inst>("Inst");
    luabind::Class<CoverPanel> cover(L, "CoverPanel");
    BaseOf<CoverPanel, GameMain::ECS::EntityComponent>(cover, L);
}

}  // namespace

}  // namespace Scripts

namespace shell {

void RegisterShellBindings(luabind::State& state) {
    using namespace Scripts;
    // The framework's registrars must already have run on this state: base classes are chosen
    // once, during these calls, and one registered afterwards is not picked up.
    lua_State* L = state.L();
    BindEntry(L);
    BindAssist(L);
    BindUtils(L);
    BindGameContext(L);
    BindPanels(L);
}

}  // namespace shell
