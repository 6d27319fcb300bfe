/*
 * Keeps at most one handler on a named context method: Hang installs it for Attach and Declare,
 * and Detach removes exactly that one.
 */
#include "games/context_events.h"

#include <algorithm>

#include "ecs/context.h"
#include "games/stage_services.h"

namespace games {

void ContextHandler::Attach(const char* caller, std::string id, std::function<void()> fn) {
    Hang(caller, std::move(id), std::move(fn), false);
}

void ContextHandler::Declare(const char* caller, std::string id, std::function<void()> fn) {
    Hang(caller, std::move(id), std::move(fn), true);
}

void ContextHandler::Hang(const char* caller, std::string id, std::function<void()> fn, bool declare) {
    // The old handler comes off first, so a repeated call replaces it; if no context is found,
    // nothing is left attached.
    Detach();
    GameMain::ECS::Context* context = GameContextOf(caller);
    if (!context) return;
    // Held weakly, so an attached handler does not keep the context alive.
    context_ = context->weak_from_this();
    id_ = std::move(id);
    handler_ = GameMain::ECS::MakeHandler([fn = std::move(fn)](const GameMain::ECS::ValueList&) {
        fn();
        return GameMain::ECS::Value();
    });
    if (declare)
        context->DeclareMethod(id_, handler_);
    else
        context->AttachMethod(id_, handler_);
}

void ContextHandler::Detach() {
    if (!handler_) return;
    if (auto context = context_.lock()) {
        if (const GameMain::ECS::MethodPtr& method = context->GetMethod(id_)) {
            // This is a copy of the method's list, so the shortened list has to be written back
            // with SetHandler.
            std::vector<GameMain::ECS::MethodHandler> handlers = method->Handler();
            handlers.erase(std::remove(handlers.begin(), handlers.end(), handler_), handlers.end());
            method->SetHandler(std::move(handlers));
        }
    }
    handler_.reset();
    context_.reset();
}

}  // namespace games
