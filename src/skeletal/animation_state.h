// Animation state: which animation plays on each track, what is queued after it, and the events.
//
//   TrackEntry       one animation on a track: loop flag, time scale, time played, completions
//   TrackEvent       a list of handlers (Add returns an id for Remove); fired with the entry
//   AnimationState   SetAnimation / AddAnimation / ClearTrack, Update(delta), Apply(skeleton),
//                    and the events Start, Complete, End
//
// Time: Update(delta) advances every track by delta × the state's timeScale × the entry's timeScale.
// Complete fires when a non-looping animation reaches its duration (once; it then holds its last
// pose) and each time a looping one finishes a loop. End fires when an entry leaves its track
// (replaced, followed by a queued entry, or cleared). Events are delivered after the state has
// changed, in order; a handler may set animations and add or remove handlers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "skeletal/skeleton.h"

namespace skeletal {

class TrackEntry {
public:
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;
    // Seconds played; below zero while a delayed start on an empty track is pending.
    double trackTime = 0;
    // For a queued entry: the previous entry's trackTime at which this one takes over.
    double startAt = 0;
    int completions = 0;

    const std::string& name() const { return animation->name; }
    float duration() const { return animation->duration; }
    // Where in the animation the entry is: looped into [0, duration), or held at the end.
    float AnimationTime() const;
};

class TrackEvent {
public:
    using Handler = std::function<void(const TrackEntry&)>;

    int Add(Handler handler);
    // False when no handler has this id (never added, or removed already).
    bool Remove(int id);
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    // Calls every handler present when the call began and not removed since; a handler that throws
    // is logged and the others still run.
    void Fire(const TrackEntry& entry) const;

private:
    struct Slot {
        int id;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Slot>> handlers_;
    int nextId_ = 1;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Plays `name` on `track` now, dropping what was queued there; null with an error line when the
    // skeleton has no such animation or the track index is out of range.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track`. delay > 0: it starts when that entry has played
    // `delay` seconds; delay <= 0: at that entry's next completion, plus delay (so earlier). On an empty
    // track it becomes current at once and plays after `delay` seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on `track`, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;

    void Update(float delta);
    // Poses the skeleton: the setup pose, then each track's animation in track order.
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1;
    TrackEvent Start, Complete, End;

    static constexpr int kMaxTracks = 32;

private:
    enum class EventKind { Start, Complete, End };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };

    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    void Advance(Track& track, double delta);
    void NoteCompletions(const std::shared_ptr<TrackEntry>& entry, double from, double to);
    void Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry);
    void DrainEvents();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::pair<EventKind, std::shared_ptr<TrackEntry>>> events_;
    bool draining_ = false;
};

}  // namespace skeletal
