// The storage switchboard: where variables marked for storage write, read and delete their values.
//
//   IStorage          WriteToLocalStorage / ReadFromLocalStorage, offered by containers and components
//   StorageAdapter    class-wide write, read and delete hooks; the start-up chain plugs the preferences
//                     store in, and until then writes and deletes go nowhere and reads yield nothing
//
// A key is "<module>.<id>"; the data type is the kind name of the value ("Int32", "Single", "Double",
// "Int64", "Boolean", "String" or an object's class name). Main thread only.
#pragma once

#include <string_view>

#include "ecs/callback.h"
#include "ecs/value.h"

namespace GameMain::ECS {

class IStorage {
public:
    virtual ~IStorage() = default;
    virtual void WriteToLocalStorage() = 0;
    virtual void ReadFromLocalStorage() = 0;
};

using StorageWriteHandler =
    CallbackPtr<void(std::string_view key, std::string_view dataType, const Value& obj)>;
using StorageReadHandler = CallbackPtr<Value(std::string_view key)>;
using StorageDeleteHandler = CallbackPtr<void(std::string_view key)>;

class StorageAdapter {
public:
    StorageAdapter() = default;

    // Add appends; remove takes out the last occurrence.
    static void AddWriteObjectHandler(const StorageWriteHandler& handler);
    static void RemoveWriteObjectHandler(const StorageWriteHandler& handler);
    static void AddReadObjectHandler(const StorageReadHandler& handler);
    static void RemoveReadObjectHandler(const StorageReadHandler& handler);
    static void AddDeleteObjectHandler(const StorageDeleteHandler& handler);
    static void RemoveDeleteObjectHandler(const StorageDeleteHandler& handler);

    // Every handler in order; a handler's failure reaches the caller.
    static void WriteObject(std::string_view key, std::string_view dataType, const Value& obj);
    // The last handler's result; empty while no handler is registered.
    static Value ReadObject(std::string_view key);
    static void DeleteObject(std::string_view key);
};

}  // namespace GameMain::ECS
