// Events of UI objects: who sent them, where the finger was, and the listener lists that take them.
//
//   InputInfo      the pointer behind an event: finger id (-1: mouse) and stage position
//   EventContext   what a handler receives; StopPropagation() keeps it from bubbling further up
//   EventListener  a named list of handlers; a handler that throws is logged and the rest still run
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math_vector.h"

namespace ui {

class UiObject;

// The pointer behind a touch or click, in stage coordinates (pixels, origin top-left, y downwards).
struct InputInfo {
    int touchId = 0;  // the finger id; -1 for the mouse
    engine::Vector2 position;
    float x() const { return position.x; }
    float y() const { return position.y; }
};

// What a handler receives.
struct EventContext {
    const char* type = "";         // "onClick", "onTouchBegin" ...
    UiObject* sender = nullptr;     // the object whose listener is running
    UiObject* initiator = nullptr;  // the object the finger hit
    InputInfo inputEvent;
    double data = 0;  // the new value of a change event, when it has one

    void StopPropagation() { propagationStopped_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }

private:
    bool propagationStopped_ = false;
};

using EventCallback = std::function<void(EventContext&)>;
using EventCallback0 = std::function<void()>;

// A named list of handlers. Handlers added or removed while the list runs take effect on the next call.
class EventListener {
public:
    explicit EventListener(const char* type) : type_(type) {}
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // Returns an id for Remove.
    int Add(EventCallback callback);
    int Add(EventCallback0 callback);
    // Replaces every handler with this one.
    int Set(EventCallback callback);
    int Set(EventCallback0 callback);
    void Remove(int id);
    void Clear();
    bool isEmpty() const { return handlers_.empty(); }
    const char* type() const { return type_; }

    // Calls every handler with the context (its type and sender filled in by the caller or here).
    void Call(EventContext& context);
    // A context with no pointer: for change events raised by code.
    void Call(UiObject* sender, double data = 0);

private:
    struct Handler {
        int id;
        EventCallback callback;
    };
    const char* type_;
    std::vector<Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace ui
