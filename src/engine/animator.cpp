/*
 * Turns JSON descriptions into read-only animator controllers and plays them by running a clock
 * for each layer. In the Animators phase AnimatorService calls Advance on its active animators;
 * Advance moves the clocks, and FireEvents sends the clip events that were passed to the game
 * object as messages. Playback records point straight at states inside the controller, so the two
 * must be replaced together, as SetController does. Message handlers run in the middle of an
 * advance and may play states, disable animators or destroy objects, which is why the loops here
 * are written to survive such changes.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Passes of a looping clip whose events fire in one advance. A clip far shorter than a frame (or played
// very fast) passes many times per frame; firing every pass would stall the frame, so only the latest
// passes fire. Clips of a normal length pass once or twice a frame and lose nothing.
constexpr long kMaxEventPassesPerAdvance = 64;

// The order matters: the range test comes first because converting a double beyond a float's range
// is undefined. The last test catches values that vanish in the conversion: 1e-50 is positive as a
// double but becomes 0 as a float. NaN fails the first comparison.
bool FitsPositiveFloat(double v) {
    return v > 0 && v <= std::numeric_limits<float>::max() && static_cast<float>(v) > 0;
}

}  // namespace

// With duplicate names the first state wins. The pointer leads into this layer's own list and is
// good only while that list stays unchanged.
const AnimatorState* AnimatorLayer::Find(std::string_view state) const {
    for (const AnimatorState& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& d,
                                                                       std::string_view source) {
    // Every member is checked before it is read; a read that throws all the same is a refusal too, for the
    // scene reader hands descriptions here directly.
    try {
        return Build(d, source);
    } catch (const json::exception& e) {
        Log::Error(JsonFault("Animator controller", source, e.what()));
        return nullptr;
    }
}

// All or nothing: the first fault is logged with its place, such as "layers[0].states[2].length",
// and the half-built controller is dropped. Optional members that are absent leave the defaults of
// the state or layer in force.
std::shared_ptr<const AnimatorController> AnimatorController::Build(const json& d, std::string_view source) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<const AnimatorController> {
        Log::Error(JsonFault("Animator controller", source, what));
        return nullptr;
    };
    if (!d.is_object() || !d.contains("layers") || !d["layers"].is_array() || d["layers"].empty())
        return fail("expected an object with a non-empty \"layers\" array");
    auto controller = std::make_shared<AnimatorController>();
    for (size_t li = 0; li < d["layers"].size(); ++li) {
        const json& l = d["layers"][li];
        std::string at = "layers[" + std::to_string(li) + "]";
        if (!l.is_object() || !l.contains("states") || !l["states"].is_array())
            return fail(at + ": expected an object with a \"states\" array");
        for (const char* key : {"name", "default"})
            if (l.contains(key) && !l[key].is_string()) return fail(at + "." + key + ": expected a text");
        AnimatorLayer layer;
        layer.name = l.value("name", std::string("Layer") + std::to_string(li));
        for (size_t si = 0; si < l["states"].size(); ++si) {
            const json& s = l["states"][si];
            std::string sat = at + ".states[" + std::to_string(si) + "]";
            // An empty name could never be played, and a layer whose first state had one had no default.
            const bool named = s.is_object() && s.contains("name") && s["name"].is_string() &&
                               !s["name"].get_ref<const std::string&>().empty();
            if (!named) return fail(sat + ": a state needs a \"name\"");
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            if (s.contains("length")) {
                // Positive as a float too: a length that rounds to 0 or infinity would divide playback time.
                if (!s["length"].is_number() || !FitsPositiveFloat(s["length"].get<double>()))
                    return fail(sat + ".length: expected a positive number");
                state.length = s["length"].get<float>();
            }
            if (s.contains("loop")) {
                if (!s["loop"].is_boolean()) return fail(sat + ".loop: expected true or false");
                state.loop = s["loop"].get<bool>();
            }
            if (s.contains("speed")) {
                // Only the magnitude is limited, so zero and negative speeds are accepted; Advance
                // does not move the clock for them.
                const bool fits = s["speed"].is_number() &&
                                  std::fabs(s["speed"].get<double>()) <= std::numeric_limits<float>::max();
                if (!fits) return fail(sat + ".speed: expected a number");
                state.speed = s["speed"].get<float>();
            }
            if (s.contains("events")) {
                if (!s["events"].is_array()) return fail(sat + ".events: expected an array");
                for (const json& e : s["events"]) {
                    if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                        !e.value("time", json(0)).is_number())
                        return fail(sat +
                                    ".events: an event needs a \"function\" name and a numeric \"time\"");
                    // A time past a float's range would be infinite, and a copy of the controller, which
                    // writes it out and reads it back, would refuse what this read accepted.
                    if (std::fabs(e.value("time", 0.0)) > std::numeric_limits<float>::max())
                        return fail(sat + ".events: an event's \"time\" is outside the range of a float");
                    AnimationEvent ev;
                    ev.time = e.value("time", 0.0f);
                    ev.function = e["function"].get<std::string>();
                    // Integers are tested first because they also count as numbers: 7 is kept as
                    // an integer, 7.5 as a double. A parameter of another kind, such as true or
                    // null, is ignored and the event stays.
                    if (auto p = e.find("parameter"); p != e.end()) {
                        if (p->is_string())
                            ev.parameter = p->get<std::string>();
                        else if (p->is_number_integer())
                            ev.parameter = p->get<int64_t>();
                        else if (p->is_number())
                            ev.parameter = p->get<double>();
                    }
                    state.events.push_back(std::move(ev));
                }
                // FireEvents walks the list in this order within a pass, so handlers run by time.
                // The stable sort keeps events with equal times in the order they were written.
                std::stable_sort(
                    state.events.begin(), state.events.end(),
                    [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            }
            layer.states.push_back(std::move(state));
        }
        // Without a "default" the first state is used. An empty name, from a layer without states
        // or written out as "", is allowed and leaves the layer idle until something is played.
        layer.defaultState =
            l.value("default", layer.states.empty() ? std::string() : layer.states.front().name);
        if (!layer.defaultState.empty() && !layer.Find(layer.defaultState))
            return fail(at + ".default: no state named '" + layer.defaultState + "'");
        controller->layers_.push_back(std::move(layer));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    std::string_view source) {
    JsonResult read = ReadJson(text);
    if (!read.ok()) {
        Log::Error(JsonFault("Animator controller", source, read.error));
        return nullptr;
    }
    return FromJson(read.value, source);
}

// Every layer starts over in its default state, even when the same controller is set again,
// because the old records point into the controller that was just let go.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    if (!controller_) return;
    for (const AnimatorLayer& l : controller_->layers()) {
        LayerPlayback p;
        p.state = l.Find(l.defaultState);
        layers_.push_back(p);
    }
}

// A refused description is logged and the current controller keeps playing.
void Animator::SetControllerDescription(const json& description) {
    std::string source =
        gameObject() ? "animator of '" + gameObject()->name() + "'" : std::string("animator");
    if (auto c = AnimatorController::FromJson(description, source)) SetController(std::move(c));
}

// Writes the same member names that Build reads, with defaults spelled out, so the result can be
// handed to SetControllerDescription.
json Animator::ControllerDescription() const {
    json d;
    d["layers"] = json::array();
    if (!controller_) return d;
    for (const AnimatorLayer& l : controller_->layers()) {
        json lj;
        lj["name"] = l.name;
        lj["default"] = l.defaultState;
        lj["states"] = json::array();
        for (const AnimatorState& s : l.states) {
            json sj{{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}};
            sj["events"] = json::array();
            for (const AnimationEvent& e : s.events)
                sj["events"].push_back(
                    {{"time", e.time}, {"function", e.function}, {"parameter", e.parameter.text()}});
            lj["states"].push_back(std::move(sj));
        }
        d["layers"].push_back(std::move(lj));
    }
    return d;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("Animator on '" + name() + "': no layer " + std::to_string(layer) + " to play '" +
                     std::string(state) + "'");
        return;
    }
    const AnimatorState* s = controller_->layers()[layer].Find(state);
    if (!s) {
        Log::Warning("Animator on '" + name() + "': state '" + std::string(state) + "' could not be found");
        return;
    }
    // The whole record is replaced, so playing the current state again restarts it. With length 2
    // and normalizedTime 0.5 the clock starts at 1.0, and events at or before 1.0 are skipped in
    // that first pass.
    layers_[layer] = {s, static_cast<double>(normalizedTime) * s->length, 0};
}

// The new state takes over at once; duration only sets the countdown that IsInTransition reports.
void Animator::CrossFade(std::string_view state, float duration, int layer) {
    Play(state, layer, 0);
    // Play may have refused the request and left another state running, which must not be given a
    // fade. The name check tells the two cases apart.
    if (layer >= 0 && layer < layerCount() && layers_[layer].state && layers_[layer].state->name == state)
        layers_[layer].fadeLeft = std::max(0.0f, duration);
}

// The normalized time is not wrapped: a clock of 5 on a clip of length 2 gives 2.5, two full
// passes and a half. It also grows past 1 for a clip that does not loop, since Advance caps only
// the event window.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].state) return {};
    const LayerPlayback& p = layers_[layer];
    return {p.state->name, static_cast<float>(p.time / p.state->length), p.state->length, p.state->loop};
}

bool Animator::HasState(std::string_view state, int layer) const {
    return layer >= 0 && layer < layerCount() && controller_->layers()[layer].Find(state);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].fadeLeft > 0;
}

// A parameter that was never set reads as 0, or false for a bool, and reading does not create it.
float Animator::GetFloat(std::string_view n) const {
    auto it = floats_.find(std::string(n));
    return it == floats_.end() ? 0.0f : it->second;
}
bool Animator::GetBool(std::string_view n) const {
    auto it = bools_.find(std::string(n));
    return it != bools_.end() && it->second;
}
int Animator::GetInteger(std::string_view n) const {
    auto it = ints_.find(std::string(n));
    return it == ints_.end() ? 0 : it->second;
}

void Animator::OnEnable() {
    world()->Service<AnimatorService>().Add(this);
}
void Animator::OnDisable() {
    world()->Service<AnimatorService>().Remove(this);
}

void Animator::FireEvents(const AnimatorState& state, double from, double to) {
    if (state.events.empty() || to <= from) return;
    double len = state.length;
    // Each pass of the clip through [from, to) fires the events inside it once.
    double firstPass = std::floor(from / len);
    // A clip that does not loop has only pass 0. Once its clock is past the end, the capped window
    // is empty and the early return above keeps its last events from firing again.
    double lastPass = state.loop ? std::floor(to / len) : 0;
    // A window from 0 to 100 on a clip of length 1 ends in pass 100, so firstPass moves from 0 to
    // 37 and passes 37 to 100 fire, 64 in all.
    if (lastPass - firstPass >= kMaxEventPassesPerAdvance)
        firstPass = lastPass - (kMaxEventPassesPerAdvance - 1);
    // The bound on k also ends the loop when pass numbers are so large that adding 1 to the double
    // no longer changes it.
    for (long k = 0; firstPass + k <= lastPass && k < kMaxEventPassesPerAdvance; ++k) {
        const double pass = firstPass + k;
        for (const AnimationEvent& e : state.events) {
            double t = pass * len + e.time;
            // The window excludes its start and includes its end, so an event on a frame boundary
            // fires once: 0.4 to 0.5 fires an event at 0.5, and 0.5 to 0.6 does not. A clock
            // starting at 0 has no earlier window, hence the exception for an event at time 0.
            bool inside = (t > from || (from == 0 && t == 0)) && t <= to;
            if (!inside) continue;
            // Asked again for each event, because the handler of the previous one may have taken
            // the object away; the remaining events are then dropped.
            GameObject* go = gameObject();
            if (!go) return;
            go->SendMessage(e.function, e.parameter);
        }
    }
}

void Animator::Advance(float dt) {
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerPlayback& p = layers_[i];
        if (!p.state) continue;
        const AnimatorState* state = p.state;
        double step = static_cast<double>(dt) * speed * state->speed;
        // The fade runs on plain dt and comes before the step check, so it finishes even when
        // playback speed is 0.
        if (p.fadeLeft > 0) p.fadeLeft = std::max(0.0f, p.fadeLeft - dt);
        if (step <= 0) continue;
        double from = p.time;
        // The clock moves before any handler runs. If a handler plays another state, its start
        // time is kept instead of having this step added, and p is not touched after FireEvents
        // because layers_ may have been rebuilt.
        p.time += step;
        // With length 1, a step from 0.95 to 1.05 fires events up to 1.0 while the clock itself
        // goes on to 1.05.
        double to = state->loop ? p.time : std::min(p.time, static_cast<double>(state->length));
        FireEvents(*state, from, to);
        // A handler may have destroyed the animator or played another state; the pass ends there.
        if (i >= layers_.size() || layers_[i].state != state) continue;
    }
}

void AnimatorService::Remove(Animator* a) {
    // The slot is blanked, not erased, since this can be called from a handler while OnPhase walks
    // the list; erasing would shift the next animator into a position already passed.
    for (auto& ref : animators_)
        if (ref.get() == a) ref = nullptr;
}

void AnimatorService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animators) return;
    float dt = Time::deltaTime();
    // Goes by index and rereads the size, because a handler that enables an animator may change
    // the list during the walk.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    // Blanked slots are cleared out only here, when no index into the list is in use by this walk.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
