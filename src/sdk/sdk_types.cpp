/*
 * Names both component classes here, so callers can register them without including their headers.
 */
#include "sdk/sdk_types.h"

#include "engine/type_registry.h"
#include "sdk/login_controller.h"
#include "sdk/sdk_listener.h"

namespace sdk {

void RegisterSdkTypes() {
    engine::RegisterComponent<SDKListener>();
    engine::RegisterComponent<LoginController>();
}

}  // namespace sdk
