// Audio clips: decoded sound held in memory.
//
//   AudioClip            name, length in seconds, channels, frequency, samples (frames per channel)
//   AudioClip::Decode    WAV, OGG (Vorbis/Opus), FLAC, MP3 ... file bytes into a clip (null plus an error
//                        line on failure)
//   AudioClip::Create    a silent clip of a given size, to fill with SetData
//   GetData / SetData    samples as floats in -1..1, interleaved by channel
//
// Clips are shared values (std::shared_ptr) like textures: a bundle reader, the sound manager's cache and
// every audio source playing one may hold the same clip. Samples are kept as 16-bit integers, which halves
// the memory of float storage and is what the phone builds play anyway.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Clips larger than this many samples (all channels counted) are refused: about ten minutes of
    // stereo at 48 kHz.
    static constexpr long long kMaxSamples = 64ll * 1024 * 1024;

    // Decodes an audio file held in memory; `name` is the clip's name and goes into the error line.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, std::string_view name);
    // A silent clip; null (with an error line) when a size is out of range.
    static std::shared_ptr<AudioClip> Create(std::string_view name, int samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    // Seconds: samples / frequency.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    int samples() const { return samples_; }

    // Copies `count` interleaved values starting at frame `offsetSamples`; false when out of range.
    bool GetData(float* out, size_t count, int offsetSamples) const;
    bool SetData(const float* data, size_t count, int offsetSamples);
    // One value, or 0 outside the clip.
    float Sample(int frame, int channel) const {
        if (frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0.0f;
        return pcm_[static_cast<size_t>(frame) * channels_ + channel] * (1.0f / 32768.0f);
    }

private:
    AudioClip(std::string name, int samples, int channels, int frequency, std::vector<int16_t> pcm);

    std::string name_;
    int samples_;
    int channels_;
    int frequency_;
    std::vector<int16_t> pcm_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
