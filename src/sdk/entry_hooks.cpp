/*
 * Keeps one set of hooks for the whole process in a function-local static, built on first use;
 * SetEntryHooks replaces the set as a whole, and SetLoginTime writes through it.
 */
#include "sdk/entry_hooks.h"

#include <string>

#include "engine/log.h"

namespace sdk {
namespace {

EntryHooks& Hooks() {
    static EntryHooks hooks;
    return hooks;
}

}  // namespace

void SetEntryHooks(EntryHooks hooks) {
    Hooks() = std::move(hooks);
}

const EntryHooks& GetEntryHooks() {
    return Hooks();
}

void SetLoginTime(int32_t value, const char* why) {
    if (int32_t* loginTime = Hooks().LoginTime) {
        *loginTime = value;
        return;
    }
    engine::Log::Warning(std::string("[SDK] ") + why + ": no login time is connected");
}

}  // namespace sdk
