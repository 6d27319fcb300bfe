// The desktop host's behaviour file chooses the host's answers for tests and demos. Parses the file,
// checks the behaviours, gives them to a desktop host in a fresh world, makes the host calls they
// answer and runs the frames in which the answers arrive.
//
// Promises checked: a refused file leaves no behaviours and says why; every behaviour taken has an
// answer and exactly one trigger (a host method, or a time); a timed answer takes no delay or count;
// delays are 0 or more and counts within 0..1000000.
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"
#include "fuzz_support.h"
#include "host/desktop_host.h"
#include "host/host_behaviours.h"
#include "host/java_bridge.h"

namespace {

using qbfuzz::Check;

class AnswerSink final : public engine::Component {
    ENGINE_COMPONENT("Fuzz.AnswerSink")

public:
    AnswerSink() { SetCallbacks(0); }
    bool OnMessage(std::string_view, const engine::MessageArg& arg) override {
        (void)arg.text();
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::HostBehaviourSet set;
    std::string error;
    if (!host::ParseHostBehaviours(std::string_view(reinterpret_cast<const char*>(data), size), set, error)) {
        Check(!error.empty() && set.behaviours.empty() && set.returns.empty());
        return 0;
    }
    for (const host::HostBehaviour& b : set.behaviours) {
        Check(!b.answer.empty());
        Check(b.after.empty() != (b.at < 0));
        Check(b.at < 0 || (b.delay == 0 && b.times == 0));
        Check(b.delay >= 0 && b.times >= 0 && b.times <= 1000000);
    }

    engine::World world;
    world.CreateGameObject("Entry")->AddComponent<AnswerSink>();
    host::DesktopHost& desktop = world.Service<host::DesktopHost>();
    host::HostBehaviourSet copy = set;
    desktop.SetBehaviours(std::move(copy));
    host::JavaObject hostObject(host::kHostClassName);
    for (const host::HostBehaviour& b : set.behaviours)
        if (!b.after.empty()) (void)hostObject.Call(b.after, {});
    for (const auto& [method, result] : set.returns) (void)hostObject.Call(method, {});
    world.RunFrames(30);
    (void)desktop.pendingAnswers();
    return 0;
}
