// Audio output devices: where the mixed sound of a world goes.
//
//   AudioOutput         the device interface: sample rate, channels, whether it wants sound, Write
//   NullAudioOutput     the headless device: wants nothing, so the mixer only keeps time
//   BufferAudioOutput   keeps what it is given (tests, recordings), up to a limit
//
// The AudioService (audio_service.h) always moves every source's playback position; it renders samples
// only for a device that wants them, so a headless run costs no mixing.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual bool wantsSamples() const = 0;
    // `frames` frames of interleaved samples in -1..1 (values beyond are clipped by the device).
    virtual void Write(const float* interleaved, int frames) = 0;
};

class NullAudioOutput : public AudioOutput {
public:
    int sampleRate() const override { return 44100; }
    int channels() const override { return 2; }
    bool wantsSamples() const override { return false; }
    void Write(const float*, int) override {}
};

class BufferAudioOutput : public AudioOutput {
public:
    // Keeps at most `maxFrames` frames; later ones are dropped.
    BufferAudioOutput(int sampleRate, int channels, size_t maxFrames = 10u * 48000u);

    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }
    bool wantsSamples() const override { return true; }
    void Write(const float* interleaved, int frames) override;

    const std::vector<float>& samples() const { return samples_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // The largest absolute value in frames [from, to).
    float Peak(size_t from, size_t to) const;
    void Clear() { samples_.clear(); }

private:
    int sampleRate_;
    int channels_;
    size_t maxFrames_;
    std::vector<float> samples_;
};

}  // namespace engine
