// Scripts.Assist: the application-wide component on the Entry object. It runs the shell's per-frame
// routines and offers the scripts and the native code their small shared services.
//
//   paths          SandBoxPath, InPkgPath, LuaPath, DataPath, LuaPathOnSandBox, LuaPathOnPkg (path_table.h)
//   extraction     UncompressedAssetBundleInPkg: version and presence checks, the copy into the sandbox
//   bundles, MD5   LoadAssetBundleAsync (progress once per frame), MD5, Md5file, FileExist
//   preferences    WritePrefsData / GetPrefsData / DeletePrefsData (prefs_store.h): the storage handlers
//   toolkit        Int, Float, Long, Random, Uid, GetTime, Child, Peer, Get, Add, ClearChild, ClearMemory,
//                  ScreenToScenePos, ClampAngle, BuildMainObject, CreateSkeletalAnimation,
//                  CreateSkeletalAniEvent; DelayCall, Delay, Yield, Cor
//   frame rate     the counter and its label, the button that opens the debug console
//   backend        the game-service client (sdk::BackendClient), whose requests run as routines here
//
// One instance, Assist::Instance, made by the start-up chain. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/assist/assist.h"
#include "ecs/value.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "luabind/ref.h"
#include "sdk/backend_client.h"
#include "shell/path_table.h"
#include "shell/prefs_store.h"

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
}  // namespace engine
namespace skeletal {
class SkeletonAnimation;
}

namespace Scripts {

// A routine made by Assist::Delay, held until something runs it (Yield, or StartCoroutine); runs once.
class AssistRoutine {
public:
    explicit AssistRoutine(engine::Routine routine) : routine_(std::move(routine)) {}
    // The routine, once; an empty one afterwards.
    engine::Routine Take() { return std::move(routine_); }
    bool taken() const { return !routine_; }

private:
    engine::Routine routine_;
};

class Assist : public GameMain::ECS::Assist {
    ENGINE_COMPONENT("Scripts.Assist")

public:
    using Value = GameMain::ECS::Value;
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(const std::string& path, float progress)>;
    using FinishedCallback = std::function<void(
        const std::string& path, std::shared_ptr<engine::AssetBundle> bundle, const Value& userData)>;

    Assist();
    ~Assist() override;

    // The one instance (set when the component is created).
    static Assist* Instance;

    // ---- paths (Linux takes the Windows player column) -------------------------------------------------
    // Each property writes its result here and returns it; a platform a property does not cover leaves
    // the last computed path.
    static std::string m_strPath;
    static const std::string& SandBoxPath();
    static const std::string& InPkgPath();
    static const std::string& LuaPath();
    static const std::string& DataPath();
    static const std::string& LuaPathOnSandBox();
    static const std::string& LuaPathOnPkg();
    // The engine's platform, mode and folders, as the path table reads them.
    static PathInputs CurrentPathInputs();

    // ---- extraction ------------------------------------------------------------------------------------
    // Checks the sandbox and copies the package into it when needed (on the phones), then `callback`;
    // missing manifests stop here with their error lines and `callback` is not called.
    static void UncompressedAssetBundleInPkg(Callback callback);
    // True when the stored "AppVersion" is empty or newer than AppConst.AppVersion.
    static bool CheckIsVersionUpdate();
    // True when the sandbox is usable as it is (or in debug mode).
    static bool CheckIsNeedExtractResource();
    // Local paths and "file://" addresses: whether the file is there. Any other address cannot be known
    // without a request and answers true.
    static bool FileExist(const std::string& path);

    // ---- bundles and digests ---------------------------------------------------------------------------
    // Loads over frames: progress(path, 0..1) once per frame until done, then finished(path, bundle or
    // null, userData). A bundle already loaded from `path` finishes at once, without a progress call.
    static void LoadAssetBundleAsync(const std::string& path, ProgressCallback progressCallback,
                                     FinishedCallback finishedCallback, Value userData = {});
    // 32 lower-case hex digits of the MD5 of the UTF-8 text / of the file's bytes. Md5file throws
    // std::runtime_error("md5file() fail, error:" + cause) when the file cannot be read.
    static std::string MD5(std::string_view source);
    static std::string Md5file(const std::string& file);

    // ---- preferences (the storage adapter's handlers) --------------------------------------------------
    void WritePrefsData(std::string_view key, std::string_view da, const Value& value);
    Value GetPrefsData(std::string_view key);
    void DeletePrefsData(std::string_view key);
    PrefsStore& prefs() { return _prefs; }

    // ---- conversions, numbers, texts -------------------------------------------------------------------
    static int32_t Int(const Value& o);
    // To 32-bit float, then rounded to 2 decimals with ties to the even digit (0.125 -> 0.12).
    static float Float(const Value& o);
    static int64_t Long(const Value& o);
    // min <= r < max (min itself when the range is empty).
    static int32_t Random(int32_t min, int32_t max);
    // min <= r <= max.
    static float Random(float min, float max);
    // The text after the last "_" ("ab_cd_12" -> "12"), all of it when there is none.
    static std::string Uid(std::string_view uid);
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t GetTime();
    // angle + 360 below -360, angle - 360 above 360, then held to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // ---- scene ----------------------------------------------------------------------------------------
    static engine::GameObject* Child(engine::GameObject* go, std::string_view subnode);
    static engine::GameObject* Child(engine::Transform* go, std::string_view subnode);
    static engine::GameObject* Peer(engine::GameObject* go, std::string_view subnode);
    static engine::GameObject* Peer(engine::Transform* go, std::string_view subnode);
    template <class T>
    static T* Get(engine::GameObject* go, std::string_view subnode) {
        engine::GameObject* found = Child(go, subnode);
        return found ? found->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Get(engine::Transform* go, std::string_view subnode) {
        return go ? Get<T>(go->gameObject(), subnode) : nullptr;
    }
    template <class T>
    static T* Get(engine::Component* go, std::string_view subnode) {
        return go ? Get<T>(go->gameObject(), subnode) : nullptr;
    }
    // The same by full type name, for the scripts.
    static engine::Component* Get(engine::GameObject* go, std::string_view subnode,
                                  std::string_view typeName);
    // Destroys every T of the object, then adds a new one.
    template <class T>
    static T* Add(engine::GameObject* go) {
        if (!go) return nullptr;
        for (T* old : go->GetComponents<T>()) engine::Destroy(old);
        return go->AddComponent<T>();
    }
    template <class T>
    static T* Add(engine::Transform* go) {
        return go ? Add<T>(go->gameObject()) : nullptr;
    }
    static engine::Component* Add(engine::GameObject* go, std::string_view typeName);
    // Destroys every child, last first.
    static void ClearChild(engine::Transform* go);
    // The Lua collection (the engine keeps no unreferenced assets to unload).
    static void ClearMemory();
    // The world point under the screen point on the plane z = 0 seen by the main camera.
    static engine::Vector3 ScreenToScenePos(engine::Vector3 pos);
    // The Lua host objects and a pool on `go`: LuaHelper, LuaMgr, GameObjPool (initialised), LuaListener,
    // entered in Entry's fields.
    static void BuildMainObject(engine::GameObject* go);

    // ---- skeletal animations ---------------------------------------------------------------------------
    // A new object (scale 100) with the skeleton `<name>.json` / atlas `<name>.atlas.txt` / texture
    // `<name>.png` of the bundle, playing `defaultAniName`; null with "shader=null" when the shader is
    // unknown, null with an error line when an asset is missing or malformed.
    static engine::GameObject* CreateSkeletalAnimation(const std::string& skeletonName,
                                                       const std::string& defaultAniName,
                                                       const std::string& shaderName,
                                                       const std::shared_ptr<engine::AssetBundle>& bundle);
    // isAdd: `evt` is called on every completion of the animation's state. Otherwise the subscription
    // made with the same function on the same animation is removed.
    static void CreateSkeletalAniEvent(skeletal::SkeletonAnimation* ani, bool isAdd,
                                       const luabind::LuaFunction& evt);

    // ---- delayed calls and chained routines ------------------------------------------------------------
    void DelayCall(float time, Callback call);
    engine::Routine Delay(float time, Callback call);
    // Starts Cor(cor, callback).
    void Yield(std::shared_ptr<AssistRoutine> cor, Callback callback);
    void Yield(float seconds, Callback callback);
    // Runs the routine to its end (or waits `seconds` of game time), then `callback` when given.
    engine::Routine Cor(std::shared_ptr<AssistRoutine> cor, Callback callback);
    engine::Routine Cor(float seconds, Callback callback);

    // ---- frame rate and the debug button ---------------------------------------------------------------
    bool IsShowFPS() const { return isShowFPS_; }
    void SetIsShowFPS(bool v) { isShowFPS_ = v; }
    bool IsShowDebug() const { return isShowDebug_; }
    void SetIsShowDebug(bool v) { isShowDebug_ = v; }
    float fps() const { return _fps; }

    // ---- the backend client ----------------------------------------------------------------------------
    sdk::BackendClient& Backend() { return _backend; }

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine PrefsWriter();
    static engine::Routine CheckAndExtract(Callback callback);
    static engine::Routine OnReadFileInPkg(std::string pathInPkg, Callback callback);
    static engine::Routine PollResourceRequest(std::shared_ptr<engine::AssetBundleCreateRequest> req,
                                               std::string path, ProgressCallback call1,
                                               FinishedCallback call2, Value userData);

    PrefsStore _prefs;
    sdk::BackendClient _backend;

    float updateInterval_ = 1.0f;
    float lastInterval_ = 0;
    int frames_ = 0;
    float _fps = 0;
    bool isShowFPS_ = true;
    bool isShowDebug_ = false;
};

}  // namespace Scripts
