// The desktop host: what the phone's Android host layer does, done on this machine.
//
//   kHostClassName ...   the class names and the field the bridge offers
//   HostCall             one recorded call of a host method (secrets redacted)
//   DesktopHost          a world service: defines the host classes on the Java bridge, records every
//                        call, prints toasts and vibrations, signs with the host key, and sends result
//                        messages to the start-up object as the behaviour file says, in game time
//
// Use: `world.Service<host::DesktopHost>().Configure(settings)`. Calls arrive through the bridge
// (host::JavaObject("com.zobl.MyJavaClass").Call(...)); answers are queued and delivered by the frame
// loop in the async phase, as `GameObject::Find(object)->SendMessage(answer, data)`, never inside the
// call that triggered them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "host/host_behaviours.h"
#include "host/host_crypto.h"
#include "host/host_settings.h"
#include "host/java_bridge.h"

namespace host {

// The host class of the game's Android package.
inline constexpr const char* kHostClassName = "com.zobl.MyJavaClass";
// The engine's player class and its static field holding the current activity.
inline constexpr const char* kPlayerClassName = "engine.android.Player";
inline constexpr const char* kActivityField = "currentActivity";
inline constexpr const char* kActivityClassName = "android.app.Activity";
// What the call log shows in place of a credential.
inline constexpr const char* kRedacted = "<redacted>";

struct HostCall {
    std::string method;
    std::vector<std::string> args;  // JavaArg::Text() of each argument, credentials as kRedacted
    std::string result;             // kRedacted for a secret result
    bool threw = false;             // answered with an exception (the behaviour file's "throws")
    double gameTime = 0;            // when the call was made
};

class DesktopHost : public engine::WorldService {
public:
    explicit DesktopHost(engine::World& world);
    ~DesktopHost() override;

    // Applies the settings. False (with error lines) when a part could not be applied; the rest is.
    bool Configure(const DesktopHostSettings& settings);
    // Replaces the behaviours by those of a file; a malformed file is an error line and no behaviours.
    bool LoadBehaviours(const std::string& path);
    void SetBehaviours(HostBehaviourSet set);

    // The call log, oldest first.
    std::vector<HostCall> calls() const;
    std::vector<HostCall> callsOf(std::string_view method) const;
    void ClearCalls();
    // Answers scheduled and not yet delivered.
    size_t pendingAnswers() const;
    // The names of the host class's methods, in the order the README lists them.
    static std::vector<std::string> MethodNames();
    const std::string& startupObject() const { return startupObject_; }

    void OnPhase(engine::FramePhase phase) override;

    struct MethodEntry;

private:
    struct Pending {
        double due;
        uint64_t seq;
        std::string object, answer, data;
    };

    std::string Handle(const MethodEntry& entry, const JavaCall& call);
    std::string Compute(const MethodEntry& entry, const JavaCall& call);
    void ScheduleLocked(double due, const std::string& object, const std::string& answer,
                        const std::string& data);
    void Deliver(const Pending& p);

    engine::World& world_;
    int hostToken_ = 0, playerToken_ = 0;
    JavaRef activity_;
    HostKey hostKey_;
    std::string startupObject_ = "Entry";

    mutable std::mutex mutex_;  // the call log, the behaviours and the queue
    std::vector<HostCall> calls_;
    HostBehaviourSet behaviours_;
    std::vector<int> answered_;  // per behaviour: calls answered so far
    std::vector<Pending> pending_;
    uint64_t nextSeq_ = 0;
};

}  // namespace host
