/*
 * Keeps one process-wide set of write, read and delete handler lists and passes every storage
 * operation through the matching one. Add and Remove edit a list; WriteObject, ReadObject and
 * DeleteObject call its handlers in order, on the caller's stack.
 */
#include "ecs/storage_adapter.h"

namespace GameMain::ECS {
namespace {

// The lists live for the whole process. With no handler registered an operation does nothing, which is
// what the do-nothing handler the lists start with would do.
struct Hooks {
    HandlerList<void(std::string_view, std::string_view, const Value&)> write;
    HandlerList<Value(std::string_view)> read;
    HandlerList<void(std::string_view)> remove;
};

Hooks& State() {
    // Created on first use and never deleted, so the lists still exist while static objects are
    // being destroyed at exit.
    static Hooks* hooks = new Hooks();
    return *hooks;
}

}  // namespace

void StorageAdapter::AddWriteObjectHandler(const StorageWriteHandler& h) {
    State().write.Add(h);
}
void StorageAdapter::RemoveWriteObjectHandler(const StorageWriteHandler& h) {
    State().write.Remove(h);
}
void StorageAdapter::AddReadObjectHandler(const StorageReadHandler& h) {
    State().read.Add(h);
}
void StorageAdapter::RemoveReadObjectHandler(const StorageReadHandler& h) {
    State().read.Remove(h);
}
void StorageAdapter::AddDeleteObjectHandler(const StorageDeleteHandler& h) {
    State().remove.Add(h);
}
void StorageAdapter::RemoveDeleteObjectHandler(const StorageDeleteHandler& h) {
    State().remove.Remove(h);
}

void StorageAdapter::WriteObject(std::string_view key, std::string_view dataType, const Value& obj) {
    // The loop runs over the snapshot taken here, not over the list itself.
    auto handlers = State().write.snapshot();
    if (!handlers) return;
    for (const auto& h : *handlers) (*h)(key, dataType, obj);
}

Value StorageAdapter::ReadObject(std::string_view key) {
    auto handlers = State().read.snapshot();
    Value result;
    if (!handlers) return result;
    // Each result replaces the one before: if the first handler returns 5 and the second an empty
    // Value, the caller gets the empty one.
    for (const auto& h : *handlers) result = (*h)(key);
    return result;
}

void StorageAdapter::DeleteObject(std::string_view key) {
    auto handlers = State().remove.snapshot();
    if (!handlers) return;
    for (const auto& h : *handlers) (*h)(key);
}

}  // namespace GameMain::ECS
