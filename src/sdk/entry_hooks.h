// What the device bridge needs of the start-up component, which lives in the shell above this library.
//
//   EntryHooks        the loading stage to run and where the login time lives
//   SetEntryHooks     the shell fills them in once, when its start-up component is created
//   GetEntryHooks     read by SDKListener and SDKAssist
//
// The shell sits above the bridge in the build, so the bridge cannot name the start-up component; it
// reaches the two things it touches through these hooks instead. Unset hooks are a warning line and
// nothing else.
#pragma once

#include <cstdint>
#include <functional>

namespace sdk {

struct EntryHooks {
    // The start-up component's loading stage (Entry.OnLoading), run when the WeChat login finished.
    std::function<void()> OnLoading;
    // The start-up component's static login time (Entry.LoginTime): -2 when a WeChat login is
    // requested, -1 when the host reports a video ad on screen.
    int32_t* LoginTime = nullptr;
};

void SetEntryHooks(EntryHooks hooks);
const EntryHooks& GetEntryHooks();

// Writes the login time through the hook; a warning line naming `why` when there is none.
void SetLoginTime(int32_t value, const char* why);

}  // namespace sdk
