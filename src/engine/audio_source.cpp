/*
 * Playback state and software mixing for one audio source. Play and PlayOneShot set up voices and
 * then register the source through Track, after which AudioService drives it: Render adds the
 * coming stretch of sound to a shared buffer without moving anything, and Advance then moves the
 * positions over that same stretch. Both apply pitch_, so what is heard and what time() reports
 * stay in step. The main voice and the one-shots share pause, mute, pitch and volume, but only the
 * main voice can loop.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_service.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {
namespace {

// Length at normal pitch: 22050 samples at 44100 Hz give 0.5 s. A clip without a frequency counts
// as 0 s long, so its voice ends on the next Advance that is not paused.
double ClipSeconds(const AudioClip& clip) {
    return clip.frequency() > 0 ? static_cast<double>(clip.samples()) / clip.frequency() : 0.0;
}

}  // namespace

void AudioSource::set_clip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // Resetting the voice also drops its reference to the old clip and puts time back to 0; the
    // new clip stays silent until Play.
    main_ = Voice{};
}

void AudioSource::set_volume(float v) {
    // std::clamp would let NaN through and spoil every sample it is multiplied into, so non-finite
    // values are caught first. Infinity therefore becomes 0, not 1.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::set_pitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource.Play: '" + name() + "' has no clip");
        return;
    }
    // The voice holds its own reference to the clip. Playing again replaces this voice, so the
    // clip restarts instead of overlapping itself.
    main_ = Voice{clip_, 0.0, 1.0f, true};
    paused_ = false;
    Track();
}

void AudioSource::Stop() {
    main_.active = false;
    main_.time = 0;
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot: no clip given to '" + name() + "'");
        return;
    }
    // There is no upper limit here: a scale of 2 doubles the shot. A scale of 0 is still queued
    // and counts as playing until its time runs out, though nothing is mixed for it.
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // paused_ is left alone, unlike in Play, so a shot added to a paused source waits for UnPause.
    shots_.push_back(Voice{std::move(clip), 0.0, scale, true});
    Track();
}

bool AudioSource::isPlaying() const {
    return !paused_ && HasVoices();
}

void AudioSource::set_time(float seconds) {
    if (!clip_) return;
    double length = ClipSeconds(*clip_);
    // Only the position changes; an inactive voice is not started, and Play goes back to 0. A
    // position equal to the length is allowed, and the next Advance then ends the clip or wraps
    // it.
    main_.time = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, length);
}

void AudioSource::Track() {
    // The flag keeps the source from being registered twice. Without a world it stays false, so a
    // later Play or PlayOneShot tries again.
    if (tracked_ || !world()) return;
    tracked_ = true;
    world()->Service<AudioService>().Track(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    // At pitch 0 the step is 0, so voices hold their position and still count as playing.
    double step = seconds * pitch_;
    if (main_.active) {
        double length = ClipSeconds(*main_.clip);
        main_.time += step;
        if (main_.time >= length) {
            // Wrapping keeps the overshoot: a 2 s clip at 1.9 s moved by 0.3 s lands on 0.2 s. An
            // empty clip ends even when looping, since fmod by 0 gives NaN.
            if (loop_ && length > 0) {
                main_.time = std::fmod(main_.time, length);
            } else {
                main_.active = false;
                main_.time = 0;
            }
        }
    }
    for (Voice& v : shots_) v.time += step;
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                                [](const Voice& v) { return v.time >= ClipSeconds(*v.clip); }),
                 shots_.end());
}

void AudioSource::Render(float* mix, int frames, int rate, int channels, float gain) const {
    // A muted source is only left out of the mix; Advance still moves it, so unmuting picks up at
    // the current position.
    if (paused_ || mute_) return;
    if (main_.active) RenderVoice(main_, loop_, mix, frames, rate, channels, gain * volume_);
    for (const Voice& v : shots_)
        RenderVoice(v, false, mix, frames, rate, channels, gain * volume_ * v.volumeScale);
}

void AudioSource::RenderVoice(const Voice& v, bool loop, float* mix, int frames, int rate, int channels,
                              float gain) const {
    const AudioClip& clip = *v.clip;
    const int samples = clip.samples();
    if (samples == 0 || gain <= 0.0f) return;
    const int sourceChannels = clip.channels();
    // Clip frames per output frame.
    const double step = static_cast<double>(pitch_) * clip.frequency() / rate;
    // Positions here are in clip frames. A 22050 Hz clip at pitch 1 on a 44100 Hz device steps by
    // 0.5, so every second output frame falls halfway between two clip frames.
    double position = v.time * clip.frequency();
    for (int f = 0; f < frames; ++f, position += step) {
        if (position >= samples) {
            if (!loop) break;
            position = std::fmod(position, static_cast<double>(samples));
        }
        int i0 = static_cast<int>(position);
        // The last frame blends into frame 0 when looping, which avoids a jump at the seam;
        // otherwise it blends with itself, so no index passes the end.
        int i1 = i0 + 1 < samples ? i0 + 1 : (loop ? 0 : i0);
        float frac = static_cast<float>(position - i0);
        for (int c = 0; c < channels; ++c) {
            float value;
            if (channels == 1 && sourceChannels > 1) {
                // Down to mono: the average of the first two channels.
                float a = clip.Sample(i0, 0) * (1 - frac) + clip.Sample(i1, 0) * frac;
                float b = clip.Sample(i0, 1) * (1 - frac) + clip.Sample(i1, 1) * frac;
                value = (a + b) * 0.5f;
            } else {
                // A mono clip plays on every channel; a wider one keeps its own channels.
                int sc = sourceChannels == 1 ? 0 : c;
                // A stereo clip on a six-channel device fills channels 0 and 1 and adds nothing to
                // the others.
                if (sc >= sourceChannels) continue;
                value = clip.Sample(i0, sc) * (1 - frac) + clip.Sample(i1, sc) * frac;
            }
            // The buffer is interleaved, so frame 3, channel 1 of a stereo mix is element 7.
            // Adding keeps what other voices have already put there.
            mix[static_cast<size_t>(f) * channels + c] += value * gain;
        }
    }
}

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume) {
    World* world = World::Current();
    if (!world) {
        Log::Error("AudioSource.PlayClipAtPoint: no world is running");
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource.PlayClipAtPoint: no clip given");
        return;
    }
    GameObject* go = world->CreateGameObject("One shot audio");
    go->transform()->set_position(position);
    auto* source = go->AddComponent<AudioSource>();
    // The length must be read before the clip is moved away on the next line.
    float length = clip->length();
    source->set_clip(std::move(clip));
    source->set_volume(volume);
    // The source had no clip when it was added, so playOnAwake could not have started it.
    source->Play();
    world->Destroy(go, length);
}

void RegisterAudioTypes() {
    // Volume and pitch are bound through their setters, so values assigned this way are clamped
    // like any other.
    RegisterComponent<AudioSource>()
        .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
        .Property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
        .Property("loop", &AudioSource::loop, &AudioSource::set_loop)
        .Property("mute", &AudioSource::mute, &AudioSource::set_mute)
        .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::set_playOnAwake);
}

}  // namespace engine
