// The scene-object pool: copies of template objects handed out and taken back instead of being made
// and destroyed, keyed by template path.
//
//   IPooledComponent    a component of a pooled object that wants to hear of recycling
//   PooledSceneObject   "Scripts.PooledSceneObject", added to every copy the pool makes: its template
//                       path, whether it is handed out, its registered IPooledComponents
//   GameObjPool         "Scripts.GameObjPool": templates by path, idle queues (first in, first out), one
//                       cached component per object, and a clear spread over frames
//
// Templates enter through CacheTemplate (the stages register scene objects by name); a path that was
// never registered is queued for preloading, but nothing loads queued paths: there is no resource
// source to load them from. Idle objects sit inactive under the pool's root object, which survives scene
// loads. Clear() forgets the templates at once and destroys the idle objects one per frame, so a large
// pool never stalls a frame. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace Scripts {

class IPooledComponent {
public:
    virtual ~IPooledComponent() = default;
    virtual void OnUse() = 0;
    virtual void OnRecycle() = 0;
};

class PooledSceneObject final : public engine::Component {
    ENGINE_COMPONENT("Scripts.PooledSceneObject")

public:
    PooledSceneObject() { SetCallbacks(0); }

    const std::string& templatePath() const { return m_templatePath; }
    void set_templatePath(std::string path) { m_templatePath = std::move(path); }
    bool IsUsed() const { return m_isUsed; }

    // Handed out: marked used and activated.
    void OnUse();
    // Taken back: marked idle, the registered components told in registration order, deactivated.
    void OnRecycle();
    // Registers a component of this object that implements IPooledComponent; others are ignored.
    void AddCachedComponent(engine::Component* component);

private:
    std::string m_templatePath;
    bool m_isUsed = false;
    std::vector<engine::Ref<engine::Component>> m_cachedPooledComponents;
};

class GameObjPool : public engine::Component {
    ENGINE_COMPONENT("Scripts.GameObjPool")

public:
    GameObjPool() { SetCallbacks(engine::kCallUpdate); }

    // Makes the root object that parents the idle objects and survives scene loads.
    void Init();
    // Registers a template under a path. A path already registered (to a template still alive) is the
    // caller's error: ArgumentError.
    void CacheTemplate(const std::string& name, engine::GameObject* obj);
    // Queues a path for preloading unless it is cached, queued or loading.
    void PreLoadTemplate(const std::string& templatePath);
    // An idle copy (the one recycled first) or a new one, activated; null when the path has no template.
    engine::GameObject* GetPooledObject(const std::string& templatePath);
    // Takes a copy back (deactivated, under the root); destroys an object the pool did not make, and any
    // object while a clear runs. A second recycle of an idle copy does nothing.
    void RecyclePooledObject(engine::GameObject* go);
    // The one component cached for `go` when it is a T, else null. On a miss (or, with autoAdd, when the
    // cached one is gone) the object's T is looked up, added when missing and autoAdd is set, and cached
    // — also when there is none. One entry per object, whatever type was asked first.
    template <class T>
    T* GetCachedComponent(engine::GameObject* go, bool autoAdd) {
        engine::Component* c = nullptr;
        if (!UsableCacheEntry(go, autoAdd, c)) {
            c = go->GetComponent<T>();
            bool added = !c && autoAdd;
            if (added) c = go->AddComponent<T>();
            StoreCacheEntry(go, c, added);
        }
        return dynamic_cast<T*>(c);
    }
    // The same with a component type named by its full type name (how the scripts ask).
    engine::Component* GetCachedComponent(engine::GameObject* go, const std::string& typeName, bool autoAdd);
    // Forgets templates, queued paths and cached components now; idle objects go one per frame.
    void Clear();

    // Per-frame step: one object of a clear, or one queued preload path.
    void Update() override;

    bool isClearing() const { return m_isClearing; }
    engine::GameObject* poolRoot() const { return m_poolRoot.get(); }
    // Idle copies queued for a path (dead ones included until they are skipped).
    size_t IdleCount(const std::string& templatePath) const;
    bool HasTemplate(const std::string& templatePath) const;
    bool IsQueuedForPreload(const std::string& templatePath) const;

private:
    // True, with the cached component (or null), when no look-up is needed; false when one is.
    bool UsableCacheEntry(engine::GameObject* go, bool autoAdd, engine::Component*& out) const;
    // Caches the look-up's result; a component the look-up added is registered with the object's
    // PooledSceneObject.
    void StoreCacheEntry(engine::GameObject* go, engine::Component* found, bool added);
    using IdleQueue = std::deque<engine::Ref<PooledSceneObject>>;
    // The idle queue of a path, made when missing.
    IdleQueue& QueueOf(const std::string& templatePath);
    PooledSceneObject* CreatePooledObject(const std::string& templatePath);
    void LoadTemplate(const std::string& templatePath);
    void FrameClearPooledObjects();
    void ClearCachedObject();

    engine::Ref<engine::GameObject> m_poolRoot;
    std::deque<std::string> m_needLoadRes;
    std::vector<std::string> m_loadingRes;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> m_cacheLoaded;
    std::map<std::string, IdleQueue, std::less<>> m_dicQueue;
    // The queue found last, and its key in m_dicQueue: hand-outs and recycles come in runs of one path,
    // and the tree's string comparisons were most of a look-up. Forgotten when m_dicQueue is emptied.
    const std::string* m_lastQueuePath = nullptr;
    IdleQueue* m_lastQueue = nullptr;
    std::unordered_map<int, engine::Ref<engine::Component>> m_componentMap;
    bool m_isClearing = false;
};

}  // namespace Scripts
