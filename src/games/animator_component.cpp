/*
 * Turns three clip events, arriving by name through OnMessage, into argument-free calls on the
 * game context; when there is no context, Raise drops the event.
 */
#include "games/animator_component.h"

#include "ecs/context.h"
#include "games/stage_services.h"

namespace Scripts {
namespace {

void Raise(const char* method) {
    if (GameMain::ECS::Context* context = games::GameContextOf("AnimatorComponent"))
        context->Call(method, {});
}

}  // namespace

void AnimatorComponent::OnRoleAniOpenbox() {
    Raise("Event_OnRoleAniOpenbox");
}

void AnimatorComponent::OnBoxAniOpen() {
    Raise("Event_OnBoxAniOpen");
}

void AnimatorComponent::OnCarEnter() {
    Raise("Event_OnCarEnter");
}

bool AnimatorComponent::OnMessage(std::string_view method, const engine::MessageArg&) {
    if (method == "OnRoleAniOpenbox") {
        OnRoleAniOpenbox();
    } else if (method == "OnBoxAniOpen") {
        OnBoxAniOpen();
    } else if (method == "OnCarEnter") {
        OnCarEnter();
    } else {
        // False marks a name outside these three; a known name gives true even if Raise found no
        // context.
        return false;
    }
    return true;
}

}  // namespace Scripts
