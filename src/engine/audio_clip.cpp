/*
 * Turns encoded audio bytes into 16-bit interleaved samples and gives access to them as floats.
 * Decode hands libsndfile a set of callbacks over the caller's bytes, reads float blocks until the
 * data ends and converts each value with ToPcm, which SetData uses too. Decode and Create check
 * sizes before a clip is constructed, so the frame count and the sample vector agree. GetData and
 * SetData rely on that vector's size for their range checks.
 */
#include "engine/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {

// libsndfile reads from callbacks; this one serves a byte range in memory.
struct MemoryReader {
    const char* data;
    // Reads and seeks keep position between 0 and size.
    sf_count_t size;
    sf_count_t position;
};

sf_count_t ReaderLength(void* user) {
    return static_cast<MemoryReader*>(user)->size;
}

// A target outside the data returns -1 and leaves the position alone. With size 100, SEEK_END and
// -10 give 90; an offset of 1 from the end is refused.
sf_count_t ReaderSeek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    sf_count_t base = whence == SEEK_CUR ? r->position : (whence == SEEK_END ? r->size : 0);
    sf_count_t to = base + offset;
    if (to < 0 || to > r->size) return -1;
    r->position = to;
    return to;
}

sf_count_t ReaderRead(void* out, sf_count_t count, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    // Near the end this gives fewer bytes than asked for, and 0 at the end, which the library
    // takes as end of file.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, r->size - r->position));
    if (n > 0) std::memcpy(out, r->data + r->position, static_cast<size_t>(n));
    r->position += n;
    return n;
}

sf_count_t ReaderWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t ReaderTell(void* user) {
    return static_cast<MemoryReader*>(user)->position;
}

int16_t ToPcm(float v) {
    // A float file (or a script) may hold NaN, which no 16-bit value stands for: silence.
    if (std::isnan(v)) return 0;
    // Clamping comes first because converting an out-of-range float to an integer is undefined.
    // Half a step away from zero then rounds to nearest: 0.5 gives 16383.5, then 16384, and -1
    // gives -32767.
    float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

void DecodeError(std::string_view name, std::string_view reason) {
    Log::Error("AudioClip: cannot decode '" + std::string(name) + "': " + std::string(reason));
}

}  // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency, std::vector<int16_t> pcm)
    : name_(std::move(name)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, std::string_view name) {
    if (bytes.empty()) {
        DecodeError(name, "no data");
        return nullptr;
    }
    // The library keeps a pointer to this local, so every path below closes the file before
    // returning.
    MemoryReader reader{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{ReaderLength, ReaderSeek, ReaderRead, ReaderWrite, ReaderTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        // With no handle to ask, a null argument fetches the reason for the failed open.
        DecodeError(name, sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels <= 0 || info.channels > 16 || info.samplerate <= 0 || info.samplerate > 384000) {
        sf_close(file);
        DecodeError(name, "unsupported channels or sample rate");
        return nullptr;
    }
    // The header's frame count is only an estimate for some formats (MP3), and a damaged file may lie:
    // read in blocks until the data ends.
    const int channels = info.channels;
    const sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    std::vector<int16_t> pcm;
    // The header's count may be anything: compared by division so that it cannot overflow.
    if (info.frames > 0 && info.frames <= kMaxSamples / channels)
        pcm.reserve(static_cast<size_t>(info.frames * channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), kBlock);
        if (got <= 0) break;
        // Checked before the block is appended, so the vector never passes the limit. For stereo
        // that is 33554432 frames.
        if (static_cast<long long>(pcm.size()) + got * channels > kMaxSamples) {
            sf_close(file);
            DecodeError(name, "clip too long");
            return nullptr;
        }
        for (sf_count_t i = 0; i < got * channels; ++i) pcm.push_back(ToPcm(block[static_cast<size_t>(i)]));
    }
    int error = sf_error(file);
    // Copied while the file is open, since the lookup needs the handle.
    std::string reason = error ? sf_strerror(file) : "";
    sf_close(file);
    // An error after some samples were decoded still yields a clip of what was read; only an error
    // with no samples fails.
    if (error && pcm.empty()) {
        DecodeError(name, reason);
        return nullptr;
    }
    int frames = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::string(name), frames, channels, info.samplerate, std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int samples, int channels,
                                             int frequency) {
    // The product is taken in long long, where two int factors cannot overflow. Zero samples are
    // allowed and give an empty clip.
    if (samples < 0 || channels <= 0 || channels > 16 || frequency <= 0 ||
        static_cast<long long>(samples) * channels > kMaxSamples) {
        Log::Error("AudioClip.Create: invalid size for '" + std::string(name) + "'");
        return nullptr;
    }
    std::vector<int16_t> pcm(static_cast<size_t>(samples) * channels, 0);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::string(name), samples, channels, frequency, std::move(pcm)));
}

bool AudioClip::GetData(float* out, size_t count, int offsetSamples) const {
    size_t first = static_cast<size_t>(offsetSamples) * channels_;
    // The offset counts frames but count is in single values. A stereo clip of 100 frames holds
    // 200 values, so offset 90 gives first = 180 and leaves room for 20. Testing first against the
    // size beforehand keeps the subtraction from wrapping.
    if (offsetSamples < 0 || first > pcm_.size() || count > pcm_.size() - first) return false;
    for (size_t i = 0; i < count; ++i) out[i] = pcm_[first + i] * (1.0f / 32768.0f);
    return true;
}

bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    size_t first = static_cast<size_t>(offsetSamples) * channels_;
    // The whole range is checked before anything is written, so a refused call changes nothing.
    if (offsetSamples < 0 || first > pcm_.size() || count > pcm_.size() - first) return false;
    for (size_t i = 0; i < count; ++i) pcm_[first + i] = ToPcm(data[i]);
    return true;
}

}  // namespace engine
