/*
 * Records written sound in memory up to a frame limit and measures its peak.
 */
#include "engine/audio_output.h"

#include <algorithm>
#include <cmath>

namespace engine {

BufferAudioOutput::BufferAudioOutput(int sampleRate, int channels, size_t maxFrames)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels > 0 ? channels : 1),
      maxFrames_(maxFrames) {}

void BufferAudioOutput::Write(const float* interleaved, int frames) {
    size_t room = maxFrames_ > this->frames() ? maxFrames_ - this->frames() : 0;
    // With a limit of 100 and 90 held, a write of 20 keeps its first 10.
    size_t take = std::min(room, static_cast<size_t>(frames > 0 ? frames : 0));
    samples_.insert(samples_.end(), interleaved, interleaved + take * static_cast<size_t>(channels_));
}

float BufferAudioOutput::Peak(size_t from, size_t to) const {
    // An empty range gives 0.
    to = std::min(to, frames());
    float peak = 0.0f;
    for (size_t i = from * channels_; i < to * channels_; ++i) peak = std::max(peak, std::fabs(samples_[i]));
    return peak;
}

}  // namespace engine
