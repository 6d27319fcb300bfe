// The common call into the Android host layer: a fresh instance of a host class, then one method by name.
//
//   CallWithActivity   the engine's current activity goes first (every SDKAssist operation)
//   CallHostKeyMethod  without the activity, on the host class (the backend client's "Jim", "eg", "Si")
//
// Failures (no such class or method, no host on this platform, the host answering with an exception)
// are the Java bridge's error lines and an empty result; those lines name argument kinds, never values.
#pragma once

#include <string>
#include <string_view>

#include "host/java_value.h"

namespace sdk {

// A new instance of `className`, the current activity, then `method(activity, args...)`. `ok` (when
// given) tells whether the host took the call: false when it failed or answered with an exception.
std::string CallWithActivity(std::string_view className, std::string_view method,
                             const host::JavaArgs& args = {}, bool* ok = nullptr);
// A new instance of the host class "com.zobl.MyJavaClass", then `method(args...)`.
std::string CallHostKeyMethod(std::string_view method, const host::JavaArgs& args);

}  // namespace sdk
