// Scripts.Assist's small static services: conversions, random numbers, time, scene look-ups.
#include <chrono>
#include <cmath>
#include <random>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "lua/lua_components.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "services/game_obj_pool.h"
#include "shell/entry.h"
#include "shell/scripts_assist.h"
#include "shell/shell_random.h"

namespace Scripts {

int32_t Assist::Int(const Value& o) {
    return GameMain::ECS::Assist::ToInt(o);
}

float Assist::Float(const Value& o) {
    double v = static_cast<double>(GameMain::ECS::Assist::ToSingle(o));
    // Ties go to the even digit, as the current rounding mode (to nearest, even) does for nearbyint.
    return static_cast<float>(std::nearbyint(v * 100.0) / 100.0);
}

int64_t Assist::Long(const Value& o) {
    return GameMain::ECS::Assist::ToLong(o);
}

int32_t Assist::Random(int32_t min, int32_t max) {
    if (min >= max) return min;
    std::uniform_int_distribution<int64_t> pick(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(pick(ShellRandom()));
}

float Assist::Random(float min, float max) {
    if (!(min < max)) return min;
    std::uniform_real_distribution<float> pick(min, std::nextafter(max, max + 1.0f));
    float r = pick(ShellRandom());
    return r > max ? max : r;
}

std::string Assist::Uid(std::string_view uid) {
    size_t bar = uid.rfind('_');
    return std::string(bar == std::string_view::npos ? uid : uid.substr(bar + 1));
}

int64_t Assist::GetTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

float Assist::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    else if (angle > 360.0f)
        angle -= 360.0f;
    return angle < min ? min : (angle > max ? max : angle);
}

engine::GameObject* Assist::Child(engine::Transform* go, std::string_view subnode) {
    if (!go) return nullptr;
    engine::Transform* found = go->Find(subnode);
    return found ? found->gameObject() : nullptr;
}

engine::GameObject* Assist::Child(engine::GameObject* go, std::string_view subnode) {
    return go ? Child(go->transform(), subnode) : nullptr;
}

engine::GameObject* Assist::Peer(engine::Transform* go, std::string_view subnode) {
    return go ? Child(go->parent(), subnode) : nullptr;
}

engine::GameObject* Assist::Peer(engine::GameObject* go, std::string_view subnode) {
    return go ? Peer(go->transform(), subnode) : nullptr;
}

engine::Component* Assist::Get(engine::GameObject* go, std::string_view subnode, std::string_view typeName) {
    engine::GameObject* found = Child(go, subnode);
    return found ? found->GetComponent(typeName) : nullptr;
}

engine::Component* Assist::Add(engine::GameObject* go, std::string_view typeName) {
    if (!go) return nullptr;
    if (!engine::TypeRegistry::Find(typeName)) {
        engine::Log::Error("Scripts.Assist.Add: no component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    for (size_t i = 0; i < go->componentCount(); ++i) {
        engine::Component* c = go->componentAt(i);
        if (typeName == c->TypeName()) engine::Destroy(c);
    }
    return go->AddComponent(typeName);
}

void Assist::ClearChild(engine::Transform* go) {
    if (!go) return;
    const std::vector<engine::Transform*> children = go->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy((*it)->gameObject());
}

void Assist::ClearMemory() {
    if (Entry::LuaMgr) Entry::LuaMgr->LuaGC();
}

engine::Vector3 Assist::ScreenToScenePos(engine::Vector3 pos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("ScreenToScenePos: there is no main camera");
        return {};
    }
    float depth = -camera->transform()->position().z;
    return camera->ScreenToWorldPoint({pos.x, pos.y, depth});
}

void Assist::BuildMainObject(engine::GameObject* go) {
    if (!go) return;
    Entry::LuaHelper = go->AddComponent<lua::LuaHelper>();
    Entry::LuaMgr = go->AddComponent<lua::LuaMgr>();
    // After a login the loading stage builds again; the run's pool, with the games' templates, stays.
    if (!Entry::GameObjPool) {
        GameObjPool* pool = go->AddComponent<GameObjPool>();
        Entry::GameObjPool = pool;
        pool->Init();
    }
    go->AddComponent<lua::LuaListener>();
}

}  // namespace Scripts
