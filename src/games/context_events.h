// A handler the games hang on a named method of the game context ("Event_OnBoxAniOpen" ...), taken off
// again when its owner goes, so the process-wide context never calls into a destroyed component.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ecs/method.h"

namespace GameMain::ECS {
class Context;
}

namespace games {

class ContextHandler {
public:
    ContextHandler() = default;
    ContextHandler(const ContextHandler&) = delete;
    ContextHandler& operator=(const ContextHandler&) = delete;
    ~ContextHandler() { Detach(); }

    // Adds fn to the context method `id` (AttachMethod), or declares the method with it (DeclareMethod).
    // Nothing without a game context (the miss is logged by the stage services).
    void Attach(const char* caller, std::string id, std::function<void()> fn);
    void Declare(const char* caller, std::string id, std::function<void()> fn);
    // Takes the handler off the method, leaving the method and its other handlers.
    void Detach();

private:
    void Hang(const char* caller, std::string id, std::function<void()> fn, bool declare);

    std::weak_ptr<GameMain::ECS::Context> context_;
    std::string id_;
    GameMain::ECS::MethodHandler handler_;
};

}  // namespace games
