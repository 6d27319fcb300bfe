// Animator controller descriptions come inline in scene and template files (the field "controller"), so
// from the package and from bundles. Parses the description, checks what it holds, writes it back and
// reads that again, then plays every state of every layer on an animator in a fresh world.
//
// Promises checked: every layer's default state is one of its states; lengths are positive and finite;
// events are in time order; the written description reads back to the same controller; the state info
// of a playing animator holds non-negative times. A clip much shorter than a frame must not stall it.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "fuzz_support.h"

namespace {

using namespace engine;
using qbfuzz::Check;

// Takes every clip event, as a handler on the animated object would.
class EventSink final : public Component {
    ENGINE_COMPONENT("Fuzz.EventSink")

public:
    EventSink() { SetCallbacks(0); }
    bool OnMessage(std::string_view, const MessageArg& arg) override {
        (void)arg.text();
        ++received;
        return true;
    }
    long received = 0;
};

void CheckController(const AnimatorController& c) {
    Check(!c.layers().empty());
    for (const AnimatorLayer& layer : c.layers()) {
        Check(layer.defaultState.empty() ? layer.states.empty() : layer.Find(layer.defaultState) != nullptr);
        for (const AnimatorState& s : layer.states) {
            Check(std::isfinite(s.length) && s.length > 0);
            Check(layer.Find(s.name) != nullptr);
            for (size_t i = 1; i < s.events.size(); ++i) Check(s.events[i - 1].time <= s.events[i].time);
        }
    }
}

bool SameController(const AnimatorController& a, const AnimatorController& b) {
    if (a.layers().size() != b.layers().size()) return false;
    for (size_t l = 0; l < a.layers().size(); ++l) {
        const AnimatorLayer& la = a.layers()[l];
        const AnimatorLayer& lb = b.layers()[l];
        if (la.name != lb.name || la.defaultState != lb.defaultState || la.states.size() != lb.states.size())
            return false;
        for (size_t s = 0; s < la.states.size(); ++s) {
            const AnimatorState& sa = la.states[s];
            const AnimatorState& sb = lb.states[s];
            if (sa.name != sb.name || sa.length != sb.length || sa.loop != sb.loop || sa.speed != sb.speed ||
                sa.events.size() != sb.events.size())
                return false;
            for (size_t e = 0; e < sa.events.size(); ++e)
                if (sa.events[e].time != sb.events[e].time ||
                    sa.events[e].function != sb.events[e].function ||
                    sa.events[e].parameter.text() != sb.events[e].parameter.text())
                    return false;
        }
    }
    return true;
}

void CheckInfo(const Animator& animator, int layer) {
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
    if (info.name.empty()) return;
    // Infinite only for a clip far shorter than a frame played very fast; never undefined.
    Check(!std::isnan(info.normalizedTime) && info.normalizedTime >= 0);
    Check(std::isfinite(info.length) && info.length > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const AnimatorController> controller = AnimatorController::Parse(text, "fuzz");
    if (!controller) return 0;
    CheckController(*controller);

    World world;
    GameObject* role = world.CreateGameObject("Role");
    role->AddComponent<EventSink>();
    Animator* animator = role->AddComponent<Animator>();
    animator->SetController(controller);
    nlohmann::json written = animator->ControllerDescription();
    std::shared_ptr<const AnimatorController> again = AnimatorController::FromJson(written, "written");
    Check(again && SameController(*controller, *again));

    const int layers = animator->layerCount();
    Check(layers == static_cast<int>(controller->layers().size()));
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
        for (int l = 0; l < layers; ++l) CheckInfo(*animator, l);
    }
    for (int l = 0; l < layers; ++l) {
        for (const AnimatorState& s : controller->layers()[l].states) {
            Check(animator->HasState(s.name, l));
            animator->Play(s.name, l, 0.5f);
            CheckInfo(*animator, l);
            animator->Advance(0.25f);
            CheckInfo(*animator, l);
            animator->CrossFade(s.name, 0.1f, l);
            world.Step();
            CheckInfo(*animator, l);
        }
    }
    return 0;
}
