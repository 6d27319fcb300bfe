#include "host/desktop_host.h"

#include <algorithm>
#include <optional>

#include "engine/game_object.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace host {

enum class HostAction { Plain, Toast, Vibrate, UnwrapKey, EncodeArgs, Sign };

// One method of the host class: its parameters, which of them are credentials, and what it does.
struct DesktopHost::MethodEntry {
    const char* name;
    std::vector<JavaKind> params;
    uint32_t secretArgs;  // bit i: argument i is a credential
    bool secretResult;
    HostAction action;
};

namespace {

constexpr JavaKind O = JavaKind::Object, S = JavaKind::String, I = JavaKind::Int, B = JavaKind::Bytes;
// An answer due within this much game time of now is due now: summed frame times round, and an answer
// two seconds after a call must come on the 120th frame at 60 frames per second, not the 121st.
constexpr double kTimeSlack = 1e-6;

const std::vector<DesktopHost::MethodEntry>& HostMethods() {
    using A = HostAction;
    static const std::vector<DesktopHost::MethodEntry> methods = {
        {"initVideo", {O}, 0, false, A::Plain},
        {"loadInteractionAd", {O, S}, 0, false, A::Plain},
        {"showInteractionAd", {O, S}, 0, false, A::Plain},
        {"LoadBanner", {O, S}, 0, false, A::Plain},
        {"showBanner", {O, S}, 0, false, A::Plain},
        {"HideBanner", {O, S}, 0, false, A::Plain},
        {"LoadNative", {O, S}, 0, false, A::Plain},
        {"showNative", {O, S}, 0, false, A::Plain},
        {"CloseNative", {O, S}, 0, false, A::Plain},
        {"showVideo", {O, S}, 0, false, A::Plain},
        {"umEvent", {O, S, S}, 0, false, A::Plain},
        {"umEventObject", {O, S, S}, 0, false, A::Plain},
        {"initUM", {O}, 0, false, A::Plain},
        {"login", {O, S}, 0, false, A::Plain},
        {"nebulaFirstEvent", {O}, 0, false, A::Plain},
        {"nebulaActiveEvent", {O, I}, 0, false, A::Plain},
        {"wxPay", {O, I, I}, 0, false, A::Plain},
        {"wxZoblPay", {O, I, I}, 0, false, A::Plain},
        {"setPlayerInfo", {O, S}, 1u << 1, false, A::Plain},
        {"showToast", {O, S}, 0, false, A::Toast},
        {"setVibrator", {O}, 0, false, A::Vibrate},
        // The backend client's key handling: key2, key1 -> key3.
        {"Jim", {S, S}, (1u << 0) | (1u << 1), true, A::UnwrapKey},
        // args, account pass, account id, key3 -> the encoded arguments.
        {"eg", {S, S, I, S}, (1u << 0) | (1u << 1) | (1u << 3), false, A::EncodeArgs},
        // the encoded arguments' bytes, key1 -> the signature.
        {"Si", {B, S}, 1u << 1, false, A::Sign},
    };
    return methods;
}

}  // namespace

DesktopHost::DesktopHost(engine::World& world) : world_(world) {
    auto activity = std::make_shared<JavaInstance>();
    activity->className = kActivityClassName;
    activity_ = activity;

    JavaClassDef hostClass;
    hostClass.name = kHostClassName;
    for (const MethodEntry& entry : HostMethods())
        hostClass.methods.push_back({entry.name, entry.params, false,
                                     [this, &entry](const JavaCall& call) { return Handle(entry, call); }});
    hostToken_ = JavaBridge::DefineClass(std::move(hostClass));

    JavaClassDef player;
    player.name = kPlayerClassName;
    player.staticObjects.push_back({kActivityField, [this] { return activity_; }});
    playerToken_ = JavaBridge::DefineClass(std::move(player));
}

DesktopHost::~DesktopHost() {
    JavaBridge::RemoveClass(kHostClassName, hostToken_);
    JavaBridge::RemoveClass(kPlayerClassName, playerToken_);
}

bool DesktopHost::Configure(const DesktopHostSettings& settings) {
    bool ok = true;
    if (settings.startupObject.empty()) {
        engine::Log::Error("[Host] the start-up object name is empty; keeping '" + startupObject_ + "'");
        ok = false;
    } else {
        startupObject_ = settings.startupObject;
    }
    if (settings.hostKeyPem.empty()) {
        hostKey_.Load({});
    } else if (!hostKey_.Load(settings.hostKeyPem)) {
        engine::Log::Error("[Host] the host key is not an RSA private key in PEM form; \"Jim\" will fail");
        ok = false;
    }
    if (settings.behaviourFile.empty())
        SetBehaviours({});
    else
        ok = LoadBehaviours(settings.behaviourFile) && ok;
    return ok;
}

bool DesktopHost::LoadBehaviours(const std::string& path) {
    HostBehaviourSet set;
    std::string error;
    if (!LoadHostBehaviours(path, set, error)) {
        engine::Log::Error(engine::JsonFault("[Host] behaviour file", path, error) +
                           "; the host keeps the answers it had");
        return false;
    }
    SetBehaviours(std::move(set));
    return true;
}

void DesktopHost::SetBehaviours(HostBehaviourSet set) {
    std::lock_guard lock(mutex_);
    behaviours_ = std::move(set);
    answered_.assign(behaviours_.behaviours.size(), 0);
    double now = world_.clock().time;
    for (const HostBehaviour& b : behaviours_.behaviours)
        if (b.after.empty()) ScheduleLocked(now + b.at, b.object, b.answer, b.data);
}

std::vector<std::string> DesktopHost::MethodNames() {
    std::vector<std::string> names;
    for (const MethodEntry& entry : HostMethods()) names.push_back(entry.name);
    return names;
}

std::vector<HostCall> DesktopHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<HostCall> DesktopHost::callsOf(std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<HostCall> out;
    for (const HostCall& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void DesktopHost::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

size_t DesktopHost::pendingAnswers() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::string DesktopHost::Handle(const MethodEntry& entry, const JavaCall& call) {
    std::optional<std::string> thrown;
    {
        std::lock_guard lock(mutex_);
        auto it = behaviours_.throws.find(std::string_view(entry.name));
        if (it != behaviours_.throws.end()) thrown = it->second;
    }
    std::string result = thrown ? std::string() : Compute(entry, call);

    HostCall record;
    record.method = entry.name;
    for (size_t i = 0; i < call.args.size(); ++i)
        record.args.push_back((entry.secretArgs >> i) & 1u ? kRedacted : call.args[i].Text());
    record.result = entry.secretResult && !result.empty() ? kRedacted : result;
    record.threw = thrown.has_value();
    record.gameTime = world_.clock().time;

    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(record));
    // A call answered with an exception did not happen as far as the host is concerned: no answers.
    if (thrown) throw JavaException(*thrown);
    for (size_t i = 0; i < behaviours_.behaviours.size(); ++i) {
        const HostBehaviour& b = behaviours_.behaviours[i];
        if (b.after != entry.name) continue;
        if (b.times > 0 && answered_[i] >= b.times) continue;
        ++answered_[i];
        ScheduleLocked(record.gameTime + b.delay, b.object, b.answer, b.data);
    }
    return result;
}

std::string DesktopHost::Compute(const MethodEntry& entry, const JavaCall& call) {
    const JavaArgs& a = call.args;
    switch (entry.action) {
        case HostAction::Plain: {
            std::lock_guard lock(mutex_);
            auto it = behaviours_.returns.find(std::string_view(entry.name));
            return it == behaviours_.returns.end() ? std::string() : it->second;
        }
        case HostAction::Toast:
            engine::Log::Info("[Host] toast: " + std::string(a[1].str()));
            return {};
        case HostAction::Vibrate:
            engine::Log::Info("[Host] vibrate");
            return {};
        case HostAction::UnwrapKey: {
            std::string key3;
            if (!hostKey_.loaded())
                engine::Log::Error("[Host] Jim: no host key is configured");
            else if (!UnwrapKeyMaterial(hostKey_, a[0].str(), a[1].str(), key3))
                engine::Log::Error("[Host] Jim: the key material cannot be decrypted with the host key");
            return key3;
        }
        case HostAction::EncodeArgs: {
            std::string encoded;
            if (!EncodeStoreArgs(a[0].str(), a[1].str(), a[2].i32(), a[3].str(), encoded))
                engine::Log::Error("[Host] eg: the derived key is not a 256-bit key in base64");
            return encoded;
        }
        case HostAction::Sign:
            if (a[1].str().empty()) {
                engine::Log::Error("[Host] Si: no signing key");
                return {};
            }
            return SignStoreArgs(a[0].bytes(), a[1].str());
    }
    return {};
}

void DesktopHost::ScheduleLocked(double due, const std::string& object, const std::string& answer,
                                 const std::string& data) {
    pending_.push_back({due, nextSeq_++, object.empty() ? startupObject_ : object, answer, data});
}

void DesktopHost::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::AsyncPoll) return;
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        double now = world_.clock().time + kTimeSlack;
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [now](const Pending& p) { return p.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
        pending_.erase(split, pending_.end());
    }
    std::sort(due.begin(), due.end(), [](const Pending& x, const Pending& y) {
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Outside the lock: a handler may call the host again; what it triggers comes in a later frame.
    for (const Pending& p : due) Deliver(p);
}

void DesktopHost::Deliver(const Pending& p) {
    engine::GameObject* target = world_.Find(p.object);
    if (!target) {
        engine::Log::Warning("[Host] no active object '" + p.object + "' for the message " + p.answer);
        return;
    }
    engine::Log::Info("[Host] " + p.answer + " -> " + p.object);
    if (!target->SendMessage(p.answer, engine::MessageArg(p.data)))
        engine::Log::Warning("[Host] '" + p.object + "' has no handler for the message " + p.answer);
}

}  // namespace host
