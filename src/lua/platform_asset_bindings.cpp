/*
 * Puts bundles, textures, templates and skeletal animation within reach of Lua scripts. Small free
 * functions adapt engine calls to the shapes the binder takes, and BindAssets and BindSkeletal
 * list them under their Lua names. Skeletal playback runs through two handles: reading a
 * component's state yields an AnimationStateRef, whose SetAnimation, AddAnimation and GetCurrent
 * hand back a TrackEntryRef or no value. The first looks its component up again on every use,
 * while the second shares ownership of the entry it wraps. Component and GameObject must already
 * be registered when RegisterAssetBindings runs.
 */
#include "lua/platform_asset_bindings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "luabind/luabind.h"
#include "skeletal/skeleton_animation.h"
#include "skeletal/skeleton_data.h"

namespace lua {
namespace {

using engine::AssetBundle;
using engine::AssetBundleCreateRequest;
using engine::GameObject;
using engine::SceneFile;
using engine::Texture2D;
using engine::Transform;
using skeletal::SkeletonAnimation;
using skeletal::SkeletonData;
using skeletal::TrackEntry;

// ---- bundles, textures, templates --------------------------------------------------------------------

std::vector<std::string> AssetNames(const AssetBundle& b) {
    return b.GetAllAssetNames();
}
std::shared_ptr<AssetBundle> RequestBundle(const AssetBundleCreateRequest& r) {
    return r.assetBundle();
}
// The name is a data member, so this getter turns it into a function for Property; with no setter
// beside it, scripts are given no way to rename a texture here.
std::string TextureName(const Texture2D& t) {
    return t.name;
}

// This and the next three wrappers give every form of Instantiate an address of its own, which the
// binder needs to tell them apart. A template arrives by reference and a live object by pointer,
// each with or without a parent; BindAssets joins the four under one Lua name.
GameObject* InstantiateTemplate(const SceneFile& t) {
    return engine::Instantiate(t);
}
GameObject* InstantiateTemplateUnder(const SceneFile& t, Transform* parent) {
    return engine::Instantiate(t, parent);
}
GameObject* InstantiateObject(const GameObject* original) {
    return engine::Instantiate(original);
}
GameObject* InstantiateObjectUnder(const GameObject* original, Transform* parent) {
    return engine::Instantiate(original, parent);
}

// GameObject also gets its main members in BindSceneTypes, which runs earlier; only Instantiate is
// added to it here.
void BindAssets(lua_State* L) {
    luabind::Class<Texture2D>(L, "Texture2D")
        .Property<&Texture2D::width>("width")
        .Property<&Texture2D::height>("height")
        .Property<&TextureName>("name");
    luabind::Class<SceneFile>(L, "SceneFile")
        .Property<&SceneFile::sourceName>("sourceName")
        .Property<&SceneFile::isTemplate>("isTemplate")
        .Property<&SceneFile::rootName>("rootName");
    luabind::Class<AssetBundle>(L, "AssetBundle")
        .StaticMethod<&AssetBundle::LoadFromFile>("LoadFromFile")
        .StaticMethod<&AssetBundle::LoadFromFileAsync>("LoadFromFileAsync")
        .StaticMethod<&AssetBundle::GetAllLoadedAssetBundles>("GetAllLoadedAssetBundles")
        .StaticMethod<&AssetBundle::UnloadAllAssetBundles>("UnloadAllAssetBundles")
        .Property<&AssetBundle::name>("name")
        .Property<&AssetBundle::path>("path")
        .Property<&AssetBundle::isLoaded>("isLoaded")
        .Method<&AssetNames>("GetAllAssetNames")
        .Method<&AssetBundle::Contains>("Contains")
        .Method<&AssetBundle::LoadBytes>("LoadBytes")
        .Method<&AssetBundle::LoadTexture>("LoadTexture")
        .Method<&AssetBundle::LoadTemplate>("LoadTemplate")
        .Method<&AssetBundle::Unload>("Unload");
    luabind::Class<AssetBundleCreateRequest>(L, "AssetBundleCreateRequest")
        .Property<&AssetBundleCreateRequest::isDone>("isDone")
        .Property<&AssetBundleCreateRequest::progress>("progress")
        .Property<&RequestBundle>("assetBundle")
        .Property<&AssetBundleCreateRequest::error>("error")
        .Property<&AssetBundleCreateRequest::path>("path");
    // Copies of a template or of a live object, where the scripts make them.
    luabind::Class<GameObject>(L, "GameObject")
        .StaticOverloaded<&InstantiateTemplate, &InstantiateTemplateUnder, &InstantiateObject,
                          &InstantiateObjectUnder>("Instantiate");
}

// ---- skeletal animations -----------------------------------------------------------------------------

// The component's animation state, read through the component so a script never reaches a state that
// went with it.
struct AnimationStateRef {
    // A checked reference that tests false once the component is gone, so the handle neither owns
    // the component nor keeps it alive.
    engine::Ref<SkeletonAnimation> owner;
    // Resolved on every call and never stored: a pointer kept from an earlier call could outlive
    // the component. Null means there is nothing to act on, and callers must test for it.
    skeletal::AnimationState* state() const { return owner ? owner->state() : nullptr; }
};

// A track entry with the skeleton data its animation belongs to, so its name and duration stay readable.
struct TrackEntryRef {
    // Never null in a handle made by RefOf, which is why the Entry functions below use it without
    // a check.
    std::shared_ptr<TrackEntry> entry;
    // Null when RefOf was given no owner, or when the component had no skeleton data at that
    // moment.
    std::shared_ptr<const SkeletonData> data;
};

// The one place where entries become handles. A null entry becomes no value at all, which keeps
// the rule that a TrackEntryRef holds a real entry. The skeleton data is taken from the owner now,
// so a later change of the component's skeletonData does not affect handles already given out.
std::optional<TrackEntryRef> RefOf(const SkeletonAnimation* owner, std::shared_ptr<TrackEntry> entry) {
    if (!entry) return std::nullopt;
    return TrackEntryRef{std::move(entry), owner ? owner->skeletonData : nullptr};
}

AnimationStateRef StateOf(SkeletonAnimation& a) {
    return {engine::Ref<SkeletonAnimation>(&a)};
}
// Lets a script tell a lost state from one that merely reads as zero, since StateTimeScale gives 0
// in both cases.
bool StateValid(const AnimationStateRef& s) {
    return s.state() != nullptr;
}
// No value comes back in two cases: the component or its state is gone, or the state itself
// returned no entry. AddAnimation and GetCurrent follow the same pattern.
std::optional<TrackEntryRef> SetAnimation(const AnimationStateRef& s, int track, const std::string& name,
                                          bool loop) {
    auto* state = s.state();
    return state ? RefOf(s.owner.get(), state->SetAnimation(track, name, loop)) : std::nullopt;
}
std::optional<TrackEntryRef> AddAnimation(const AnimationStateRef& s, int track, const std::string& name,
                                          bool loop, float delay) {
    auto* state = s.state();
    return state ? RefOf(s.owner.get(), state->AddAnimation(track, name, loop, delay)) : std::nullopt;
}
std::optional<TrackEntryRef> GetCurrent(const AnimationStateRef& s, int track) {
    auto* state = s.state();
    return state ? RefOf(s.owner.get(), state->GetCurrent(track)) : std::nullopt;
}
void ClearTrack(const AnimationStateRef& s, int track) {
    if (auto* state = s.state()) state->ClearTrack(track);
}
void ClearTracks(const AnimationStateRef& s) {
    if (auto* state = s.state()) state->ClearTracks();
}
float StateTimeScale(const AnimationStateRef& s) {
    return s.state() ? s.state()->timeScale : 0.0f;
}
void SetStateTimeScale(AnimationStateRef& s, float scale) {
    if (auto* state = s.state()) state->timeScale = scale;
}

// An entry may carry no animation. The name, duration and animation time come from the animation,
// so these three getters test for it and fall back to an empty string or 0; the later ones read
// plain fields of the entry and need no test.
std::string EntryName(const TrackEntryRef& e) {
    return e.entry->animation ? e.entry->name() : std::string();
}
float EntryDuration(const TrackEntryRef& e) {
    return e.entry->animation ? e.entry->duration() : 0.0f;
}
float EntryAnimationTime(const TrackEntryRef& e) {
    return e.entry->animation ? e.entry->AnimationTime() : 0.0f;
}
int EntryTrack(const TrackEntryRef& e) {
    return e.entry->trackIndex;
}
bool EntryLoop(const TrackEntryRef& e) {
    return e.entry->loop;
}
// Writes go to the shared entry itself and not to a copy, so other handles to the same entry see
// the new value.
void SetEntryLoop(TrackEntryRef& e, bool loop) {
    e.entry->loop = loop;
}
float EntryTimeScale(const TrackEntryRef& e) {
    return e.entry->timeScale;
}
void SetEntryTimeScale(TrackEntryRef& e, float scale) {
    e.entry->timeScale = scale;
}
double EntryTrackTime(const TrackEntryRef& e) {
    return e.entry->trackTime;
}
int EntryCompletions(const TrackEntryRef& e) {
    return e.entry->completions;
}

// A default argument is not part of a function's type, so each argument count needs its own
// wrapper: a:Initialize() reaches this one and a:Initialize(true) the next.
void Initialize0(SkeletonAnimation& a) {
    a.Initialize();
}
void Initialize1(SkeletonAnimation& a, bool overwrite) {
    a.Initialize(overwrite);
}
// Serves twice in BindSkeletal, as the setter of the AnimationName property and as a method, so
// both spellings take the same path.
void SetAnimationName(SkeletonAnimation& a, const std::string& name) {
    a.SetAnimationName(name);
}

void BindSkeletal(lua_State* L) {
    // Registered without members: scripts get a type they can hold and pass on, for instance
    // through the skeletonData field below.
    luabind::Class<SkeletonData>(L, "Skeletal.SkeletonData");
    // Where Property is given two functions the second is the setter, so loop and timeScale can be
    // written while the rest can only be read.
    luabind::Class<TrackEntryRef>(L, "Skeletal.TrackEntry")
        .Property<&EntryName>("name")
        .Property<&EntryDuration>("duration")
        .Property<&EntryTrack>("trackIndex")
        .Property<&EntryLoop, &SetEntryLoop>("loop")
        .Property<&EntryTimeScale, &SetEntryTimeScale>("timeScale")
        .Property<&EntryTrackTime>("trackTime")
        .Property<&EntryCompletions>("completions")
        .Method<&EntryAnimationTime>("AnimationTime");
    luabind::Class<AnimationStateRef>(L, "Skeletal.AnimationState")
        .Property<&StateValid>("valid")
        .Property<&StateTimeScale, &SetStateTimeScale>("timeScale")
        .Method<&SetAnimation>("SetAnimation")
        .Method<&AddAnimation>("AddAnimation")
        .Method<&GetCurrent>("GetCurrent")
        .Method<&ClearTrack>("ClearTrack")
        .Method<&ClearTracks>("ClearTracks");
    // The state property has no setter; playback is steered through the handle that StateOf
    // returns.
    luabind::Class<SkeletonAnimation>(L, "Skeletal.SkeletonAnimation")
        .Base<engine::Component>()
        .Field<&SkeletonAnimation::skeletonData>("skeletonData")
        .Field<&SkeletonAnimation::loop>("loop")
        .Field<&SkeletonAnimation::calculateTangents>("calculateTangents")
        .Overloaded<&Initialize0, &Initialize1>("Initialize")
        .Property<&SkeletonAnimation::valid>("valid")
        .Property<&StateOf>("state")
        .Property<&SkeletonAnimation::animationName, &SetAnimationName>("AnimationName")
        .Method<&SetAnimationName>("SetAnimationName");
}

}  // namespace

void RegisterAssetBindings(luabind::State& state) {
    lua_State* L = state.L();
    BindAssets(L);
    BindSkeletal(L);
}

}  // namespace lua
