/*
 * Plays animations on numbered tracks and turns passing time into Start, Complete and End events.
 * Update moves each track through Advance, which counts completions and brings in queued entries.
 * Both only append to events_; DrainEvents calls the handlers once the tracks are consistent
 * again, and SetAnimation, AddAnimation and ClearTrack deliver through the same list. Apply just
 * reads the current times, so a pose moves only if Update ran before it.
 */
#include "skeletal/animation_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log.h"

namespace skeletal {
namespace {

// Summed frame times round: a 1 s animation stepped at 1/60 s must complete on the 60th step.
constexpr double kTimeSlack = 1e-6;
// A looping animation far shorter than the step would flood the handlers; past this many completions
// in one update the rest are counted without events.
constexpr int kMaxCompletesPerUpdate = 64;

}  // namespace

float TrackEntry::AnimationTime() const {
    double d = duration();
    if (trackTime <= 0 || d <= 0) return 0;
    // With a duration of 2 and 5 seconds played, a non-looping entry stays at 2 and a looping one
    // is at 1.
    if (!loop) return static_cast<float>(std::min(trackTime, d));
    return static_cast<float>(std::fmod(trackTime, d));
}

int TrackEvent::Add(Handler handler) {
    int id = nextId_++;
    handlers_.push_back(std::make_shared<Slot>(Slot{id, std::move(handler)}));
    return id;
}

bool TrackEvent::Remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if ((*it)->id == id) {
            (*it)->removed = true;
            handlers_.erase(it);
            return true;
        }
    return false;
}

void TrackEvent::Fire(const TrackEntry& entry) const {
    // The copy lets handlers add or remove others without upsetting this loop. A handler added now
    // is first called for the next event.
    std::vector<std::shared_ptr<Slot>> snapshot = handlers_;
    for (const auto& slot : snapshot) {
        if (slot->removed) continue;
        try {
            slot->handler(entry);
        } catch (const std::exception& e) {
            engine::Log::Exception("[Skeletal] an animation event handler failed: " + std::string(e.what()));
        }
    }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        engine::Log::Error("[Skeletal] track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    const Animation* anim = data_->FindAnimation(name);
    if (!anim) {
        engine::Log::Error("[Skeletal] no animation '" + std::string(name) + "' in the skeleton");
        return nullptr;
    }
    // Growing the vector may move its elements, so callers take their Track reference after this
    // call and do not touch it once DrainEvents has run handlers.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    auto entry = std::make_shared<TrackEntry>();
    // This points into the skeleton data, so an entry kept by a caller is usable only while that
    // data lives.
    entry->animation = anim;
    entry->trackIndex = track;
    entry->loop = loop;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) return nullptr;
    Track& t = tracks_[track];
    t.queue.clear();
    // End of the old entry is queued before Start of the new one, and handlers see them in that
    // order.
    if (t.current) Queue(EventKind::End, t.current);
    t.current = entry;
    Queue(EventKind::Start, entry);
    DrainEvents();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) return nullptr;
    Track& t = tracks_[track];
    const std::shared_ptr<TrackEntry>& last = t.queue.empty() ? t.current : t.queue.back();
    if (!last) {
        // Track time starts below zero and climbs: a delay of 0.5 gives -0.5, and the animation
        // begins when it reaches 0.
        entry->trackTime = -std::max(0.0f, delay);
        t.current = entry;
        Queue(EventKind::Start, entry);
        DrainEvents();
        return entry;
    }
    if (delay > 0) {
        entry->startAt = delay;
    } else {
        // The previous entry's next completion: the end of its current loop, or its end.
        double d = last->duration();
        double next = last->loop ? (last->completions + 1) * d : d;
        // For a looping entry of duration 2 with one completion, delay -0.5 gives (1 + 1) * 2 -
        // 0.5 = 3.5. A start time that has already passed is handled in Advance, which then
        // switches at once.
        entry->startAt = std::max(0.0, next + delay);
    }
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[track];
    t.queue.clear();
    if (t.current) Queue(EventKind::End, t.current);
    t.current = nullptr;
    DrainEvents();
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass because an End handler may add tracks.
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].current;
}

void AnimationState::Update(float delta) {
    double scaled = static_cast<double>(delta) * timeScale;
    // A negative step counts as no time at all.
    if (scaled < 0) scaled = 0;
    // No handler runs inside this loop, so tracks_ cannot be resized while it is being walked.
    for (Track& t : tracks_)
        if (t.current) Advance(t, scaled);
    DrainEvents();
}

void AnimationState::Advance(Track& t, double delta) {
    // One step may pass through several queued entries; each turn either uses up the step or moves
    // on to the next entry.
    for (;;) {
        TrackEntry& cur = *t.current;
        double from = cur.trackTime;
        double to = from + delta * cur.timeScale;
        if (t.queue.empty() || to + kTimeSlack < t.queue.front()->startAt) {
            NoteCompletions(t.current, from, to);
            cur.trackTime = to;
            return;
        }
        // The queued entry takes over at its start time; what is left of the step is its own.
        std::shared_ptr<TrackEntry> next = t.queue.front();
        t.queue.pop_front();
        // If the start time was already behind when the entry was queued, the switch happens at
        // the present time and track time does not jump back.
        double at = std::max(from, next->startAt);
        NoteCompletions(t.current, from, at);
        cur.trackTime = at;
        // Dividing by the time scale turns track time back into step time. At scale 2, from 0.8
        // with a step of 0.5, the target is 1.8; a switch at 1.0 leaves 0.8 / 2 = 0.4 for the next
        // entry. A stopped entry passes nothing on.
        delta = cur.timeScale > 0 ? std::max(0.0, to - at) / cur.timeScale : 0;
        Queue(EventKind::End, t.current);
        t.current = next;
        Queue(EventKind::Start, next);
    }
}

void AnimationState::NoteCompletions(const std::shared_ptr<TrackEntry>& ref, double from, double to) {
    TrackEntry& entry = *ref;
    if (to + kTimeSlack < 0) return;  // a delayed start still pending
    double d = entry.duration();
    if (!entry.loop) {
        // The completion count doubles as the fired flag, so a held animation does not report
        // again.
        if (entry.completions == 0 && to + kTimeSlack >= d) {
            entry.completions = 1;
            Queue(EventKind::Complete, ref);
        }
        return;
    }
    if (d <= 0) {
        // An empty looping animation completes once per update in which time passes.
        if (to > from) {
            ++entry.completions;
            Queue(EventKind::Complete, ref);
        }
        return;
    }
    // The count comes from the total time, not from this step: with duration 1, no completions and
    // a new time of 2.2, two Complete events are queued.
    int reached = static_cast<int>(std::floor((to + kTimeSlack) / d));
    int fired = 0;
    while (entry.completions < reached) {
        ++entry.completions;
        if (fired++ < kMaxCompletesPerUpdate) Queue(EventKind::Complete, ref);
    }
}

void AnimationState::Queue(EventKind kind, const std::shared_ptr<TrackEntry>& entry) {
    events_.emplace_back(kind, entry);
}

void AnimationState::DrainEvents() {
    if (draining_) return;  // a handler's own changes are delivered by the loop below
    draining_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        // The pair is copied because a handler may append to events_ and move its storage. The
        // copy also keeps the entry alive after it has left its track.
        auto [kind, entry] = events_[i];
        const TrackEvent& event = kind == EventKind::Start      ? Start
                                  : kind == EventKind::Complete ? Complete
                                                                : End;
        event.Fire(*entry);
    }
    events_.clear();
    draining_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Starting from the setup pose clears what the previous frame left behind. A track still
    // waiting for its delayed start adds nothing.
    skeleton.SetToSetupPose();
    for (const Track& t : tracks_)
        if (t.current && t.current->trackTime >= 0)
            ApplyAnimation(*t.current->animation, t.current->AnimationTime(), skeleton);
}

}  // namespace skeletal
