// Skeletal animations built from a bundle, and their completion subscriptions for the scripts.
#include <vector>

#include "ecs/module_logs.h"
#include "engine/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/texture.h"
#include "shell/scripts_assist.h"
#include "skeletal/atlas.h"
#include "skeletal/skeleton_animation.h"
#include "skeletal/skeleton_data.h"

namespace Scripts {
namespace {

// A completion handler made for a script function on one animation; the function itself lives in the
// handler, this only remembers which one it was, so the same function can be taken off again.
struct CompletionSubscription {
    engine::Ref<skeletal::SkeletonAnimation> animation;
    const void* function;
    int id;
};

std::vector<CompletionSubscription>& Subscriptions() {
    static std::vector<CompletionSubscription> subscriptions;
    return subscriptions;
}

const void* FunctionIdentity(const luabind::LuaFunction& fn) {
    lua_State* L = fn.state();
    if (!L) return nullptr;
    fn.Push(L);
    const void* identity = lua_topointer(L, -1);
    lua_pop(L, 1);
    return identity;
}

}  // namespace

engine::GameObject* Assist::CreateSkeletalAnimation(const std::string& skeletonName,
                                                    const std::string& defaultAniName,
                                                    const std::string& shaderName,
                                                    const std::shared_ptr<engine::AssetBundle>& bundle) {
    if (!bundle) {
        ScriptLog::Inst().Error("CreateSkeletalAnimation {0}: no bundle", {Value(skeletonName)});
        return nullptr;
    }
    std::optional<std::string> atlasText = bundle->LoadBytes(skeletonName + ".atlas.txt");
    std::shared_ptr<engine::Texture2D> texture = bundle->LoadTexture(skeletonName + ".png");
    std::optional<std::string> skeletonJson = bundle->LoadBytes(skeletonName + ".json");
    if (!engine::Shader::Find(shaderName)) {
        ScriptLog::Inst().Error("shader=null");
        return nullptr;
    }
    if (!atlasText || !texture || !skeletonJson) {
        ScriptLog::Inst().Error("CreateSkeletalAnimation {0}: the bundle {1} lacks {2}",
                                {Value(skeletonName), Value(bundle->name()),
                                 Value(!atlasText ? ".atlas.txt"
                                       : !texture ? ".png"
                                                  : ".json")});
        return nullptr;
    }
    // The atlas is drawn with one material: the shader and the texture.
    skeletal::Material material{shaderName, skeletonName + ".png", texture};
    std::shared_ptr<const skeletal::Atlas> atlas = skeletal::ParseAtlas(*atlasText, material);
    std::shared_ptr<const skeletal::SkeletonData> data =
        atlas ? skeletal::ReadSkeletonJson(*skeletonJson, atlas, skeletonName + ".json") : nullptr;
    if (!data) return nullptr;  // the reader said what was wrong

    engine::GameObject* go = engine::GameObject::Create(skeletonName);
    go->transform()->set_localPosition({0, 0, 0});
    go->transform()->set_localScale({100, 100, 100});
    auto* animation = go->AddComponent<skeletal::SkeletonAnimation>();
    animation->skeletonData = data;
    animation->Initialize();
    animation->calculateTangents = true;
    animation->SetAnimationName(defaultAniName);
    return go;
}

void Assist::CreateSkeletalAniEvent(skeletal::SkeletonAnimation* ani, bool isAdd,
                                    const luabind::LuaFunction& evt) {
    if (!ani || !ani->state()) {
        engine::Log::Error("CreateSkeletalAniEvent: no skeletal animation to subscribe to");
        return;
    }
    auto& subscriptions = Subscriptions();
    std::erase_if(subscriptions, [](const CompletionSubscription& s) { return !s.animation; });
    const void* identity = FunctionIdentity(evt);
    if (isAdd) {
        if (!identity) return;
        luabind::LuaFunction call = evt;
        int id = ani->state()->Complete.Add([call](const skeletal::TrackEntry&) { call.Call(); });
        subscriptions.push_back({ani, identity, id});
        return;
    }
    // Taking a function off removes the handler it was added with (one per call).
    for (auto it = subscriptions.begin(); it != subscriptions.end(); ++it) {
        if (it->animation.get() == ani && it->function == identity) {
            ani->state()->Complete.Remove(it->id);
            subscriptions.erase(it);
            return;
        }
    }
}

}  // namespace Scripts
