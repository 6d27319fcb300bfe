/*
 * Hands out copies of registered templates and takes them back into one idle queue per path.
 * GetPooledObject reuses the first live copy or has CreatePooledObject clone the template, and
 * RecyclePooledObject finds the queue through the path stored on the copy. The component cache is
 * separate and keyed by instance id. Clear empties templates and cache at once, but the queues are
 * drained by later Update calls, and m_isClearing stays set until they are done. Init comes first
 * if copies are to have a root as parent.
 */
#include "services/game_obj_pool.h"

#include <algorithm>

#include "ecs/module_logs.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "services/dictionary_errors.h"

namespace Scripts {

// ---- PooledSceneObject ------------------------------------------------------------------------------

void PooledSceneObject::OnUse() {
    m_isUsed = true;
    gameObject()->SetActive(true);
}

// The used mark falls first, so a component that recycles this object again from its own OnRecycle
// is turned away by the pool's IsUsed check. Components are told while the object has not yet been
// deactivated here; destroyed ones give a null reference and are skipped.
void PooledSceneObject::OnRecycle() {
    m_isUsed = false;
    for (const auto& ref : m_cachedPooledComponents)
        if (auto* pooled = dynamic_cast<IPooledComponent*>(ref.get())) pooled->OnRecycle();
    gameObject()->SetActive(false);
}

void PooledSceneObject::AddCachedComponent(engine::Component* component) {
    if (dynamic_cast<IPooledComponent*>(component)) m_cachedPooledComponents.emplace_back(component);
}

// ---- GameObjPool ------------------------------------------------------------------------------------

void GameObjPool::Init() {
    engine::GameObject* root = engine::World::Require().CreateGameObject("GameObjPool");
    engine::DontDestroyOnLoad(root);
    m_poolRoot = root;
}

void GameObjPool::CacheTemplate(const std::string& name, engine::GameObject* obj) {
    auto it = m_cacheLoaded.find(name);
    // A template destroyed with its scene cannot be copied any more; registering the path again (a
    // stage that starts on a new scene does) replaces it.
    if (it != m_cacheLoaded.end() && it->second) throw ArgumentError("Key already exists: " + name, "name");
    m_cacheLoaded[name] = obj;
}

void GameObjPool::PreLoadTemplate(const std::string& templatePath) {
    if (m_cacheLoaded.count(templatePath)) return;
    if (std::find(m_needLoadRes.begin(), m_needLoadRes.end(), templatePath) != m_needLoadRes.end()) return;
    if (std::find(m_loadingRes.begin(), m_loadingRes.end(), templatePath) != m_loadingRes.end()) return;
    m_needLoadRes.push_back(templatePath);
}

// A clear goes first: paths queued while it runs wait until it has finished.
void GameObjPool::Update() {
    if (m_isClearing) {
        FrameClearPooledObjects();
    } else if (!m_needLoadRes.empty()) {
        std::string path = std::move(m_needLoadRes.front());
        m_needLoadRes.pop_front();
        LoadTemplate(path);
    }
}

void GameObjPool::LoadTemplate(const std::string& templatePath) {
    // Templates come only from CacheTemplate: no resource source is known to load a path from, so a
    // queued path is only checked against the loads under way and dropped.
    if (std::find(m_loadingRes.begin(), m_loadingRes.end(), templatePath) != m_loadingRes.end()) return;
}

// Creates an empty queue for a path not seen before. The remembered pointers survive later
// insertions because std::map never moves its nodes; only emptying the map invalidates them.
GameObjPool::IdleQueue& GameObjPool::QueueOf(const std::string& templatePath) {
    if (m_lastQueue && *m_lastQueuePath == templatePath) return *m_lastQueue;
    auto it = m_dicQueue.try_emplace(templatePath).first;
    m_lastQueuePath = &it->first;
    m_lastQueue = &it->second;
    return it->second;
}

engine::GameObject* GameObjPool::GetPooledObject(const std::string& templatePath) {
    IdleQueue& queue = QueueOf(templatePath);
    // A copy destroyed behind the pool's back (with a scene, or by a caller) cannot be handed out.
    PooledSceneObject* pooled = nullptr;
    while (!queue.empty() && !(pooled = queue.front().get())) queue.pop_front();
    // Null means the queue ran empty. Otherwise the live copy is still at the front and is popped
    // below: with a dead A before a live B, the loop drops A and this call hands out B.
    if (!pooled) {
        pooled = CreatePooledObject(templatePath);
        if (!pooled) return nullptr;
        ScriptLog::Inst().Log("创建新的");
    } else {
        ScriptLog::Inst().Log("存下 继续使用");
        queue.pop_front();
    }
    pooled->OnUse();
    return pooled->gameObject();
}

// Null when nothing can be copied. An unregistered path is queued for preloading; a destroyed
// template is not, because its entry still counts as cached until CacheTemplate replaces it.
PooledSceneObject* GameObjPool::CreatePooledObject(const std::string& templatePath) {
    auto it = m_cacheLoaded.find(templatePath);
    if (it == m_cacheLoaded.end()) {
        ScriptLog::Inst().Warn("GameObjPool: the template is not in the cache, preload it first: {0}",
                               {templatePath});
        PreLoadTemplate(templatePath);
        return nullptr;
    }
    if (!it->second) {
        ScriptLog::Inst().Warn("GameObjPool: the template was destroyed: {0}", {templatePath});
        return nullptr;
    }
    engine::GameObject* root = m_poolRoot.get();
    engine::GameObject* copy = engine::Instantiate(it->second.get(), root ? root->transform() : nullptr);
    if (!copy) return nullptr;
    auto* pooled = copy->AddComponent<PooledSceneObject>();
    // RecyclePooledObject picks the queue by this path, so it must be set before the copy is
    // handed out.
    pooled->set_templatePath(templatePath);
    return pooled;
}

void GameObjPool::RecyclePooledObject(engine::GameObject* go) {
    if (!go) return;
    PooledSceneObject* pooled = go->GetComponent<PooledSceneObject>();
    // During a clear the copy is destroyed at once rather than added to the queues being drained.
    if (!pooled || m_isClearing) {
        engine::Destroy(go);
        return;
    }
    // Without this check a copy recycled twice would sit in the queue twice and could go to two
    // callers.
    if (!pooled->IsUsed()) return;
    QueueOf(pooled->templatePath()).emplace_back(pooled);
    pooled->OnRecycle();
    engine::GameObject* root = m_poolRoot.get();
    go->transform()->SetParent(root ? root->transform() : nullptr, true);
}

// A null object counts as answered, so callers never look up on it. A stored null is an answer
// too, but only without autoAdd: after a look-up that found nothing, asking again with autoAdd set
// searches once more and adds the component.
bool GameObjPool::UsableCacheEntry(engine::GameObject* go, bool autoAdd, engine::Component*& out) const {
    out = nullptr;
    if (!go) return true;
    auto it = m_componentMap.find(go->GetInstanceID());
    if (it == m_componentMap.end() || (autoAdd && !it->second)) return false;
    out = it->second.get();
    return true;
}

void GameObjPool::StoreCacheEntry(engine::GameObject* go, engine::Component* found, bool added) {
    if (added)
        if (auto* pooled = go->GetComponent<PooledSceneObject>()) pooled->AddCachedComponent(found);
    m_componentMap[go->GetInstanceID()] = found;
}

engine::Component* GameObjPool::GetCachedComponent(engine::GameObject* go, const std::string& typeName,
                                                   bool autoAdd) {
    engine::Component* c = nullptr;
    if (!UsableCacheEntry(go, autoAdd, c)) {
        c = go->GetComponent(typeName);
        bool added = !c && autoAdd;
        if (added) c = go->AddComponent(typeName);
        StoreCacheEntry(go, c, added);
    }
    // The entry may hold a type asked for earlier, so the name is compared. It must match exactly,
    // while the template overload also accepts derived classes.
    return c && typeName == c->TypeName() ? c : nullptr;
}

void GameObjPool::Clear() {
    m_isClearing = true;
    ClearCachedObject();
}

void GameObjPool::ClearCachedObject() {
    m_cacheLoaded.clear();
    m_needLoadRes.clear();
    m_loadingRes.clear();
    m_componentMap.clear();
}

// Destroys at most one live object per call; dead references are dropped on the way and cost no
// frame. With three live copies idle, three calls destroy one each and the fourth finds nothing,
// empties the map and ends the clear.
void GameObjPool::FrameClearPooledObjects() {
    for (auto& [path, queue] : m_dicQueue) {
        while (!queue.empty()) {
            // Copied before the pop, which destroys the queue's own reference.
            engine::Ref<PooledSceneObject> next = queue.front();
            queue.pop_front();
            if (next) {
                engine::Destroy(next->gameObject());
                return;
            }
        }
    }
    m_dicQueue.clear();
    // Both pointers point into the map just emptied; left set, the next QueueOf would read freed
    // memory.
    m_lastQueuePath = nullptr;
    m_lastQueue = nullptr;
    m_isClearing = false;
}

// Uses find rather than QueueOf, so asking about an unknown path does not create a queue for it.
size_t GameObjPool::IdleCount(const std::string& templatePath) const {
    auto it = m_dicQueue.find(templatePath);
    return it == m_dicQueue.end() ? 0 : it->second.size();
}

// Also true for a template that has been destroyed, as its entry stays until replaced or cleared.
bool GameObjPool::HasTemplate(const std::string& templatePath) const {
    return m_cacheLoaded.count(templatePath) > 0;
}

bool GameObjPool::IsQueuedForPreload(const std::string& templatePath) const {
    return std::find(m_needLoadRes.begin(), m_needLoadRes.end(), templatePath) != m_needLoadRes.end();
}

}  // namespace Scripts
