/*
 * Calls methods of the Java host layer by name, making a new instance for each call and, in
 * CallWithActivity, putting the current activity in front of the caller's arguments.
 */
#include "sdk/host_calls.h"

#include "host/desktop_host.h"
#include "host/java_bridge.h"

namespace sdk {

std::string CallWithActivity(std::string_view className, std::string_view method, const host::JavaArgs& args,
                             bool* ok) {
    host::JavaObject instance(className);
    host::JavaObject activity = host::JavaClass(host::kPlayerClassName).GetStatic(host::kActivityField);
    host::JavaArgs full;
    // One extra slot for the activity.
    full.reserve(args.size() + 1);
    full.emplace_back(activity);
    full.insert(full.end(), args.begin(), args.end());
    return instance.Call(method, full, ok);
}

std::string CallHostKeyMethod(std::string_view method, const host::JavaArgs& args) {
    return host::JavaObject(host::kHostClassName).Call(method, args);
}

}  // namespace sdk
