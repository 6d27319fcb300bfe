// Audio sources: components that play clips, and the registration of their type.
//
//   AudioSource                    "Engine.AudioSource": clip, volume, pitch, loop, mute, playOnAwake;
//                                  Play / Stop / Pause / UnPause / PlayOneShot; isPlaying, time
//   AudioSource::PlayClipAtPoint   a clip played once from a temporary object at a point
//   RegisterAudioTypes             puts "Engine.AudioSource" and its fields in the TypeRegistry
//
// A source plays one clip at a time (Play) plus any number of one-shots over it (PlayOneShot); each
// one-shot keeps the clip it was started with. Playback positions move with game time, once per frame at
// the start of the frame (AudioService), so a non-looping clip of length L played at game time T stops —
// isPlaying turns false — on the first frame at or after T + L / pitch. Disabling the source or
// deactivating its object stops it; playOnAwake starts the clip when the source is enabled.
#pragma once

#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class AudioService;

class AudioSource : public Component {
    ENGINE_COMPONENT("Engine.AudioSource")

public:
    AudioSource() { SetCallbacks(0); }

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops what the source was playing with Play (one-shots go on).
    void set_clip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void set_volume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float p);  // playback speed, 0..3
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void set_mute(bool on) { mute_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool on) { playOnAwake_ = on; }

    // From the start of the clip; without a clip a warning and nothing.
    void Play();
    // Ends the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // The clip once, over whatever plays, at volume * volumeScale; never loops.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // Something is sounding: the clip or a one-shot, and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip started with Play.
    float time() const { return static_cast<float>(main_.time); }
    void set_time(float seconds);

    // Makes an object "One shot audio" at `position` that plays the clip and is destroyed after it.
    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioService;

    struct Voice {
        AudioClipPtr clip;
        double time = 0;
        float volumeScale = 1.0f;
        bool active = false;
    };

    // The service's calls: render the next `frames` output frames into `mix` (added), then move on.
    void Render(float* mix, int frames, int rate, int channels, float gain) const;
    void Advance(double seconds);
    bool HasVoices() const { return main_.active || !shots_.empty(); }
    void RenderVoice(const Voice& v, bool loop, float* mix, int frames, int rate, int channels,
                     float gain) const;
    void Track();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    bool tracked_ = false;
    Voice main_;
    std::vector<Voice> shots_;
};

// Registers the audio component types with the TypeRegistry (scene and template files name them).
void RegisterAudioTypes();

}  // namespace engine
