// Animators: state machines of clips that play over time, per layer, with clip events.
//
//   AnimatorController   the states of each layer: clip length, loop, speed, events at clip times
//   Animator             component "Engine.Animator": Play, CrossFade, speed, parameters, state info
//   AnimatorStateInfo    the current state of a layer: name, normalised time, length, loop
//   AnimatorService      advances every animator once per frame (frame phase Animators)
//
// A clip event at time t (seconds into the clip) fires when the state's playback passes t — once per pass
// of a looping clip — and calls the named handler on the object's components (GameObject::SendMessage with
// the event's parameter). Normalised time counts whole passes: 1.0 is the end of the first pass, and a
// clip that does not loop keeps counting past 1 while it holds its last pose, so "finished" is
// normalizedTime >= 1. An animator with speed 0 stands still; a disabled one neither advances nor fires.
//
// Controller description (JSON, inline in a scene or template field "controller"):
//   { "layers": [ { "name": "Base", "default": "Idle",
//                   "states": [ { "name": "Idle", "length": 1.0, "loop": true, "speed": 1.0,
//                                 "events": [ { "time": 0.5, "function": "OnStep", "parameter": "left" } ] }
//                                 ] } ] }
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/world.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string function;
    MessageArg parameter;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // in time order
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    const AnimatorState* Find(std::string_view state) const;
};

class AnimatorController {
public:
    // Null with an error line naming `sourceName` and the fault when the description is malformed.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& description,
                                                              std::string_view sourceName);
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           std::string_view sourceName);
    const std::vector<AnimatorLayer>& layers() const { return layers_; }

private:
    static std::shared_ptr<const AnimatorController> Build(const nlohmann::json& description,
                                                           std::string_view sourceName);
    std::vector<AnimatorLayer> layers_;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class Animator final : public Component {
    ENGINE_COMPONENT("Engine.Animator")

public:
    Animator() { SetCallbacks(0); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // The controller from its JSON description (how scene files set it); a bad one is logged and ignored.
    void SetControllerDescription(const nlohmann::json& description);
    nlohmann::json ControllerDescription() const;

    // Starts the state from normalizedTime (0: its beginning). Unknown states are a warning, nothing else.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // Blends to the state over `duration` seconds; the new state is current at once and its time runs.
    void CrossFade(std::string_view state, float duration = 0.25f, int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(std::string_view state, int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    float speed = 1.0f;

    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name) { bools_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { bools_[std::string(name)] = false; }

    void OnEnable() override;
    void OnDisable() override;

    // Advances every layer by dt seconds of game time and fires the clip events passed.
    void Advance(float dt);

private:
    struct LayerPlayback {
        const AnimatorState* state = nullptr;
        double time = 0;  // seconds into the state, counting every pass
        float fadeLeft = 0;
    };
    void FireEvents(const AnimatorState& state, double from, double to);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerPlayback> layers_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, int> ints_;
};

class AnimatorService : public WorldService {
public:
    explicit AnimatorService(World&) {}
    void OnPhase(FramePhase phase) override;
    void Add(Animator* a) { animators_.push_back(a); }
    void Remove(Animator* a);

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
