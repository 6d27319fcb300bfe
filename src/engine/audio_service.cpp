/*
 * Drives the tracked audio sources once per frame, in the Input phase. Update first renders the
 * sources into a shared buffer if the device wants samples, then advances them by the frame's
 * time, and last drops those that are gone or have no voices left.
 */
#include "engine/audio_service.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"

namespace engine {

AudioService::AudioService(World& world) : world_(world), output_(std::make_unique<NullAudioOutput>()) {}

AudioService::~AudioService() = default;

void AudioService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Update();
}

void AudioService::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    // The frame count is tied to the old device's rate, so both counters restart together.
    mixedSeconds_ = 0;
    mixedFrames_ = 0;
}

void AudioService::set_volume(float v) {
    // NaN and infinities become silence, as clamp would let NaN through.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

int AudioService::playingCount() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(),
                                          [](const Ref<AudioSource>& s) { return s && s->isPlaying(); }));
}

void AudioService::Track(AudioSource* source) {
    sources_.push_back(Ref<AudioSource>(source));
}

void AudioService::Update() {
    const double seconds = world_.clock().deltaTime;
    if (output_->wantsSamples()) {
        // Whole device frames for the time so far, so rounding never accumulates into drift.
        const int rate = output_->sampleRate();
        const int channels = output_->channels();
        mixedSeconds_ += seconds;
        // The small addition saves a frame when the sum lands just under a whole number. At 44100
        // Hz, steps of 0.0025 s make 110.25 frames each, so four updates write 110, 110, 110 and
        // 111.
        long long due = static_cast<long long>(std::floor(mixedSeconds_ * rate + 1e-6));
        int frames = static_cast<int>(std::max(0ll, due - mixedFrames_));
        mixedFrames_ = due;
        mix_.assign(static_cast<size_t>(frames) * channels, 0.0f);
        for (const Ref<AudioSource>& s : sources_)
            if (AudioSource* source = s.get()) source->Render(mix_.data(), frames, rate, channels, volume_);
        if (frames > 0) output_->Write(mix_.data(), frames);
    }
    for (const Ref<AudioSource>& s : sources_)
        if (AudioSource* source = s.get()) source->Advance(seconds);
    // Sources with nothing left to play leave the list until they play again.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const Ref<AudioSource>& s) {
                                      AudioSource* source = s.get();
                                      // The reference is empty once its source no longer exists.
                                      if (!source) return true;
                                      if (source->HasVoices()) return false;
                                      // Cleared along with the removal, so the flag matches the
                                      // list.
                                      source->tracked_ = false;
                                      return true;
                                  }),
                   sources_.end());
}

}  // namespace engine
