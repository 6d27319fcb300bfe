// SoundMgr: "Scripts.SoundMgr", the game's sound effects and background music from "sound.abpack".
//
//   Init / LoadBundle          read the four user settings; load the bundle from the sandbox folder
//   PlaySound(name)            an effect once, on an idle effect source (a new one when none is idle)
//   PlayBgMusic(name)          a looping track on the one music source
//   PlayBgMusic(a, b)          a once, then — on an object whose name holds "level" — b, a, b ...
//   soundEnable, bgmEnable, soundVolumeRatio, bgmVolumeRatio   settings, stored in the preferences
//   SetSandBoxPath             the folder the bundle is read from (the shell's sandbox)
//
// Clips are the bundle's "Assets/Res/Sound/<name>.mp3" assets, decoded once and cached by name (a name
// the bundle lacks is cached as missing). Audio sources are components on the manager's own object and
// are never destroyed: an effect source goes back to the end of the idle queue when its clip has
// played its length, so the queue grows to the largest number of effects that overlapped. Until the
// bundle has loaded every play request is dropped. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/bundle.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace Scripts {

class SoundMgr : public engine::Component {
    ENGINE_COMPONENT("Scripts.SoundMgr")

public:
    // Preference keys.
    static constexpr const char* BGMEnable = "BGMEnable";
    static constexpr const char* SoundEnable = "SoundEnable";
    static constexpr const char* BGMVolumeRatio = "BGMVolumeRatio";
    static constexpr const char* SoundVolumeRatio = "SoundVolumeRatio";
    // The bundle file in the sandbox folder, and the asset name of a clip ({0}: the clip's name).
    static constexpr const char* kBundleFile = "sound.abpack";
    static constexpr const char* kClipAsset = "Assets/Res/Sound/{0}.mp3";

    using FinishCall = std::function<void()>;

    SoundMgr() { SetCallbacks(0); }

    // Reads the four settings from the preferences (on, on, 1.0, 1.0 when absent).
    void Init();
    // Loads the sound bundle from the sandbox folder over the coming frames; finishCall (when given)
    // once the load has ended, well or not.
    void LoadBundle(FinishCall finishCall);
    void PlaySound(const std::string& name);
    void PlayBgMusic(const std::string& bgname);
    void PlayBgMusic(const std::string& bgname1, const std::string& bgname2);

    bool soundEnable() const { return _soundEnable; }
    // Also logs "停止播放音效" with the new value.
    void set_soundEnable(bool value);
    bool bgmEnable() const { return _bgmEnable; }
    // On: plays "museum"; off: stops the music.
    void set_bgmEnable(bool value);
    float soundVolumeRatio() const { return _soundVolumeRatio; }
    // Applies to effects started from now on.
    void set_soundVolumeRatio(float value);
    float bgmVolumeRatio() const { return _bgmVolumeRatio; }
    // Applies to tracks started from now on; a playing track keeps its volume.
    void set_bgmVolumeRatio(float value);

    // The folder holding "sound.abpack", ending in "/". Until the shell sets its sandbox folder, the
    // engine's persistent-data folder.
    static void SetSandBoxPath(std::string folder);
    static std::string SandBoxPath();
    // The manager created last, or null: animation events name clips through it.
    static SoundMgr* Main();

    // The clip of that name from the bundle, cached on first request; null when the bundle is not
    // loaded or lacks it.
    engine::AudioClipPtr GetClip(const std::string& name);
    bool isBundleLoaded() const { return _bundle != nullptr; }
    // Effect sources waiting in the idle queue, in queue order.
    const std::deque<engine::Ref<engine::AudioSource>>& idleEffectSources() const { return _soundSource; }
    // The music source, null until first used.
    engine::AudioSource* musicSource() const { return _bgmSource.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::AudioSource* soundSource();
    engine::AudioSource* bgmSource();
    engine::AudioSource* NewSource();
    // The clip of that name; `cached` tells whether the cache already knew the name.
    engine::AudioClipPtr LookUpClip(const std::string& name, bool* cached);
    void Play(engine::AudioSource* source, const std::string& name, float volume, bool loop);
    void WarnMissing(const engine::AudioSource* source, const engine::AudioClipPtr& clip);
    void StopAlternation();
    engine::Routine LoadBundleRoutine(std::string path, FinishCall finishCall);
    engine::Routine RequeueAfter(engine::Ref<engine::AudioSource> source, float seconds);
    engine::Routine AlternateAfter(float seconds, std::string next, std::string after);

    bool _bgmEnable = true;
    bool _soundEnable = true;
    float _bgmVolumeRatio = 1.0f;
    float _soundVolumeRatio = 1.0f;
    engine::Ref<engine::AudioSource> _bgmSource;
    std::deque<engine::Ref<engine::AudioSource>> _soundSource;
    std::unordered_map<std::string, engine::AudioClipPtr> _dicAudio;
    std::shared_ptr<engine::AssetBundle> _bundle;
    engine::RoutineHandle _alternation;  // the pending switch to the other track, if any
};

}  // namespace Scripts
