/*
 * Keeps one process-wide set of hooks, which SetShellHooks replaces as a whole and the other
 * functions read. SetLoginTime writes through the stored pointer, or logs a warning naming `why`
 * when that pointer is null.
 */
#include "sdk/shell_hooks.h"

#include <string>

#include "engine/log.h"

namespace sdk {
namespace {

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

}  // namespace

void SetShellHooks(ShellHooks hooks) {
    Hooks() = std::move(hooks);
}

const ShellHooks& GetShellHooks() {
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
