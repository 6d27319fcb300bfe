/*
 * Plays effects and music from the clips of one bundle, which has to be loaded before anything
 * sounds. A request looks up its clip by name and starts it on an audio source of the manager's
 * own object. An effect source leaves the idle queue when taken and comes back through a coroutine
 * timed by the clip's length, while the music source stays outside the queue. Two alternating
 * tracks follow each other through a delayed coroutine, whose handle is kept so that new music can
 * cancel it.
 */
#include "services/sound_mgr.h"

#include "ecs/module_logs.h"
#include "ecs/value.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/prefs.h"

namespace Scripts {
namespace {

std::string gSandBoxPath;
engine::Ref<SoundMgr> gMain;

}  // namespace

void SoundMgr::SetSandBoxPath(std::string folder) {
    // Callers append the file name directly, so "data" has to become "data/" to give
    // "data/sound.abpack". An empty folder stays empty, which selects the default in SandBoxPath.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    gSandBoxPath = std::move(folder);
}

std::string SoundMgr::SandBoxPath() {
    return gSandBoxPath.empty() ? engine::Application::persistentDataPath() + "/" : gSandBoxPath;
}

SoundMgr* SoundMgr::Main() {
    return gMain.get();
}

void SoundMgr::Awake() {
    gMain = this;
}

void SoundMgr::OnDestroy() {
    // A newer manager may have taken over gMain already; the older one must not clear it.
    if (gMain.get() == this) gMain = nullptr;
}

// ---- settings ---------------------------------------------------------------------------------------

void SoundMgr::Init() {
    // An absent key counts as on; a stored value other than 1 reads as off.
    _bgmEnable = engine::Prefs::GetInt(BGMEnable, 1) == 1;
    _soundEnable = engine::Prefs::GetInt(SoundEnable, 1) == 1;
    _bgmVolumeRatio = engine::Prefs::GetFloat(BGMVolumeRatio, 1.0f);
    _soundVolumeRatio = engine::Prefs::GetFloat(SoundVolumeRatio, 1.0f);
}

void SoundMgr::set_soundEnable(bool value) {
    _soundEnable = value;
    engine::Prefs::SetInt(SoundEnable, value ? 1 : 0);
    ScriptLog::Inst().Log("停止播放音效{0}", {value});
}

void SoundMgr::set_bgmEnable(bool value) {
    // Set before the call to PlayBgMusic below, which returns at once while the flag is off.
    _bgmEnable = value;
    engine::Prefs::SetInt(BGMEnable, value ? 1 : 0);
    if (value) {
        PlayBgMusic("museum");
    } else {
        ScriptLog::Inst().Log("停止播放音乐");
        StopAlternation();
        bgmSource()->Stop();
    }
}

void SoundMgr::set_soundVolumeRatio(float value) {
    _soundVolumeRatio = value;
    engine::Prefs::SetFloat(SoundVolumeRatio, value);
}

void SoundMgr::set_bgmVolumeRatio(float value) {
    _bgmVolumeRatio = value;
    engine::Prefs::SetFloat(BGMVolumeRatio, value);
}

// ---- the bundle and its clips -----------------------------------------------------------------------

void SoundMgr::LoadBundle(FinishCall finishCall) {
    StartCoroutine(LoadBundleRoutine(SandBoxPath() + kBundleFile, std::move(finishCall)));
}

engine::Routine SoundMgr::LoadBundleRoutine(std::string path, FinishCall finishCall) {
    // The bundle may be loaded already (the loading stage runs again after a login, with a new
    // manager): the engine refuses a second load of a loaded name, so the loaded one is taken.
    if (std::shared_ptr<engine::AssetBundle> loaded = engine::AssetBundle::LoadedFrom(path)) {
        _bundle = std::move(loaded);
        // Puts finishCall on a later frame here too, although there is nothing to load.
        co_await engine::NextFrame{};
    } else {
        std::shared_ptr<engine::AssetBundleCreateRequest> request =
            engine::AssetBundle::LoadFromFileAsync(path);
        co_await request;
        if (request->assetBundle()) {
            _bundle = request->assetBundle();
        } else if (_bundle) {
            ScriptLog::Inst().Warn("SoundMgr: {0} did not load again; the loaded bundle stays", {path});
        }
    }
    // Also runs after a failed load, so a caller has to ask isBundleLoaded() whether clips can be
    // had.
    if (finishCall) finishCall();
}

// Needs a loaded bundle: _bundle is used unchecked, so the callers test it first. The name
// "museum" becomes the asset "Assets/Res/Sound/museum.mp3"; a failed lookup stores a null clip,
// and later requests do not read the bundle again.
engine::AudioClipPtr SoundMgr::LookUpClip(const std::string& name, bool* cached) {
    auto it = _dicAudio.find(name);
    if (cached) *cached = it != _dicAudio.end();
    if (it != _dicAudio.end()) return it->second;
    engine::AudioClipPtr clip;
    std::string asset = GameMain::ECS::Format(kClipAsset, {name});
    if (std::optional<std::string> bytes = _bundle->LoadBytes(asset))
        clip = engine::AudioClip::Decode(*bytes, name);
    _dicAudio.emplace(name, clip);
    return clip;
}

engine::AudioClipPtr SoundMgr::GetClip(const std::string& name) {
    return _bundle ? LookUpClip(name, nullptr) : nullptr;
}

// ---- sources ----------------------------------------------------------------------------------------

engine::AudioSource* SoundMgr::NewSource() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->set_playOnAwake(false);
    return source;
}

// Takes the source that has been idle longest and skips references whose source is gone. The
// caller has to see that the source is queued again, or it is lost for reuse.
engine::AudioSource* SoundMgr::soundSource() {
    while (!_soundSource.empty()) {
        engine::Ref<engine::AudioSource> next = _soundSource.front();
        _soundSource.pop_front();
        if (next) return next.get();
    }
    return NewSource();
}

engine::AudioSource* SoundMgr::bgmSource() {
    if (!_bgmSource) _bgmSource = NewSource();
    return _bgmSource.get();
}

engine::Routine SoundMgr::RequeueAfter(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::WaitSeconds{seconds};
    // The source may have been destroyed during the wait, so the reference is tested again.
    if (source) _soundSource.push_back(source);
}

// ---- playing ----------------------------------------------------------------------------------------

void SoundMgr::WarnMissing(const engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    ScriptLog::Inst().Warn("source is null:{0} clip is null:{1}", {source == nullptr, clip == nullptr});
}

void SoundMgr::Play(engine::AudioSource* source, const std::string& name, float volume, bool loop) {
    if (!_bundle) return;
    engine::AudioClipPtr clip = LookUpClip(name, nullptr);
    // The music source must stay out of the effect queue, or a later effect would replace the clip
    // of the running track.
    const bool music = source && source == _bgmSource.get();
    if (!source || !clip) {
        WarnMissing(source, clip);
        // An effect source that played nothing is idle again at once; kept out of the queue it would be
        // lost, and every request for a missing clip would add another source.
        if (source && !music) _soundSource.emplace_back(source);
        return;
    }
    source->set_clip(clip);
    source->set_volume(volume);
    source->set_loop(loop);
    source->Play();
    // The clip's length is the whole playing time only because effects are started without
    // looping.
    if (!music) StartCoroutine(RequeueAfter(source, clip->length()));
}

void SoundMgr::PlaySound(const std::string& name) {
    // The bundle is tested before soundSource() takes a source, since Play would return without
    // queueing it again.
    if (!_soundEnable || !_bundle) return;
    Play(soundSource(), name, _soundVolumeRatio, false);
}

void SoundMgr::PlayBgMusic(const std::string& bgname) {
    if (!_bgmEnable) return;
    ScriptLog::Inst().Log("播放背景音乐:{0}", {bgname});
    // A switch left pending would later replace this looping track with one of the old pair.
    StopAlternation();
    Play(bgmSource(), bgname, _bgmVolumeRatio, true);
}

void SoundMgr::PlayBgMusic(const std::string& bgname1, const std::string& bgname2) {
    if (!_bgmEnable || !_bundle) return;
    bool cached = false;
    engine::AudioClipPtr clip = LookUpClip(bgname1, &cached);
    ScriptLog::Inst().Log(cached ? "存在背景音乐:{0}" : "添加背景音乐:{0}", {bgname1});
    engine::AudioSource* source = bgmSource();
    // Returning here leaves the current track and its pending switch untouched, as both are
    // changed only further down.
    if (!source || !clip) {
        WarnMissing(source, clip);
        return;
    }
    ScriptLog::Inst().Log("播放背景音乐:{0}", {bgname1});
    StopAlternation();
    source->set_clip(clip);
    source->set_volume(_bgmVolumeRatio);
    // The track has to end by itself to make room for the other; on an object without "level" in
    // its name, silence follows.
    source->set_loop(false);
    source->Play();
    // The names go in swapped: after ("a", "b") the coroutine calls PlayBgMusic("b", "a"), which
    // in turn schedules ("a", "b").
    if (gameObject()->name().find("level") != std::string::npos)
        _alternation = StartCoroutine(AlternateAfter(clip->length(), bgname2, bgname1));
}

void SoundMgr::StopAlternation() {
    // Only one switch may be pending: music started anew (or stopped) replaces the old alternation.
    if (_alternation) _alternation.Stop();
    _alternation = {};
}

engine::Routine SoundMgr::AlternateAfter(float seconds, std::string next, std::string after) {
    co_await engine::WaitSeconds{seconds};
    // Cleared first because PlayBgMusic calls StopAlternation, which would otherwise stop the very
    // coroutine that is running.
    _alternation = {};
    PlayBgMusic(next, after);
}

}  // namespace Scripts
