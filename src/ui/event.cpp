/*
 * Keeps the handlers of one event in the order they were added and calls them in turn. They share
 * one EventContext, so a change one handler makes to it is seen by the next. Handlers without a
 * parameter are wrapped into the form that takes the context, which leaves Call a single kind to
 * run.
 */
#include "ui/event.h"

#include <exception>

#include "engine/log.h"
#include "ui/ui_object.h"

namespace ui {

int EventListener::Add(EventCallback callback) {
    if (!callback) return 0;
    int id = nextId_++;
    handlers_.push_back({id, std::move(callback)});
    return id;
}

int EventListener::Add(EventCallback0 callback) {
    // Tested before wrapping: the lambda below is never empty, so the other Add would accept it.
    if (!callback) return 0;
    return Add(EventCallback([fn = std::move(callback)](EventContext&) { fn(); }));
}

int EventListener::Set(EventCallback callback) {
    // The old handlers go even if the new callback is empty; the list is then left empty and 0 is
    // returned.
    handlers_.clear();
    return Add(std::move(callback));
}

int EventListener::Set(EventCallback0 callback) {
    handlers_.clear();
    return Add(std::move(callback));
}

void EventListener::Remove(int id) {
    // During a Call this changes only the list, not the copy being run, so a handler removed by an
    // earlier one still gets that one call.
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void EventListener::Clear() {
    handlers_.clear();
}

void EventListener::Call(EventContext& context) {
    if (handlers_.empty()) return;
    context.type = type_;
    // A handler may add or remove handlers, or dispose the object that owns this list: run a copy.
    std::vector<Handler> running = handlers_;
    for (Handler& h : running) {
        // One faulty handler must not end the frame or starve the handlers after it.
        try {
            h.callback(context);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("UI handler of ") + type_ + " on '" +
                                   (context.sender ? context.sender->name() : std::string()) +
                                   "' failed: " + e.what());
        } catch (...) {
            engine::Log::Exception(std::string("UI handler of ") + type_ + " on '" +
                                   (context.sender ? context.sender->name() : std::string()) +
                                   "' failed with an unknown error");
        }
    }
}

void EventListener::Call(UiObject* sender, double data) {
    EventContext context;
    context.sender = sender;
    context.initiator = sender;
    context.data = data;
    Call(context);
}

}  // namespace ui
