/*
 * Passes a clip event on by name, first to the entity's methods and then to the game context's,
 * and reports whether one of them had it.
 */
#include "combat/clip_event_relay.h"

#include "combat/combat_host.h"
#include "engine/game_object.h"

namespace combat {

using namespace GameMain::ECS;

bool ClipEventRelay::OnMessage(std::string_view method, const engine::MessageArg& arg) {
    // The handlers get an empty list; the event's own argument is not forwarded.
    ValueList args;
    if (IsHasMethod(method)) {
        Call(method, args);
        return true;
    }
    if (Context* ctx = GameCtx(); ctx && ctx->IsHasMethod(method)) {
        ctx->Call(method, args);
        return true;
    }
    return false;
}

ClipEventRelay* EnsureRelay(engine::GameObject* go) {
    if (!go) return nullptr;
    // An existing relay is reused, so repeated calls leave one relay on the object.
    if (auto* r = go->GetComponent<ClipEventRelay>()) return r;
    return go->AddComponent<ClipEventRelay>();
}

}  // namespace combat
