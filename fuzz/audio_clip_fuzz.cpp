// Sounds arrive in bundles ("sound.abpack"), so every byte of a clip is outside input. Decodes the bytes
// and reads the clip back whole, frame by frame and outside its range.
//
// Promises checked: a decoded clip has one or more channels, a positive frequency and at most
// kMaxSamples samples; its length is samples / frequency; its samples read back within -1..1; reads
// outside the clip fail or give 0.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "fuzz_support.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Decode(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!clip) return 0;
    const int channels = clip->channels(), samples = clip->samples();
    Check(channels >= 1 && clip->frequency() > 0 && samples >= 0);
    Check(static_cast<long long>(samples) * channels <= engine::AudioClip::kMaxSamples);
    Check(std::fabs(clip->length() - static_cast<float>(samples) / clip->frequency()) <=
          1e-6f * clip->length());

    std::vector<float> all(static_cast<size_t>(samples) * channels);
    Check(clip->GetData(all.data(), all.size(), 0));
    for (float v : all) Check(v >= -1.0f && v <= 1.0f);
    for (int frame : {0, samples / 2, samples - 1})
        for (int c = 0; c < channels; ++c)
            if (frame >= 0 && frame < samples)
                Check(clip->Sample(frame, c) == all[static_cast<size_t>(frame) * channels + c]);
    Check(clip->Sample(samples, 0) == 0 && clip->Sample(0, channels) == 0 && clip->Sample(-1, 0) == 0);
    float one = 0;
    Check(!clip->GetData(&one, 1, samples));
    Check(!clip->GetData(&one, 1, -1));
    return 0;
}
