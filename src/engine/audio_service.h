// AudioService: the frame loop's part that keeps every playing audio source moving, and the mixer.
//
//   AudioService(world)   made on first use: world.Service<AudioService>()
//   SetOutput(device)     where mixed sound goes; a NullAudioOutput (nothing is mixed) until set
//   volume                the listener's overall volume, 0..1
//   playingCount          sources that have something to play
//
// In the Input phase, right after the clock has moved, every source that has something to play moves
// on by the frame's game time, so everything the frame does afterwards sees positions that agree with
// the clock. When the device wants sound, the same stretch of time is first mixed into it: each voice
// resampled (linearly) to the device rate, scaled by its volume, and added up.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_output.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class AudioSource;

class AudioService : public WorldService {
public:
    explicit AudioService(World& world);
    ~AudioService() override;

    void OnPhase(FramePhase phase) override;

    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    float volume() const { return volume_; }
    void set_volume(float v);
    int playingCount() const;

private:
    friend class AudioSource;
    void Track(AudioSource* source);
    void Update();

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<float> mix_;
    float volume_ = 1.0f;
    double mixedSeconds_ = 0;  // time the device has been given, so frame counts do not drift
    long long mixedFrames_ = 0;
};

}  // namespace engine
