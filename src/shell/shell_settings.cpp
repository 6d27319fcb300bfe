/*
 * Defines storage for the static settings, which start out default-constructed.
 */
#include "shell/shell_settings.h"

namespace Scripts {

sdk::SdkSettings ShellSettings::sdk;

}  // namespace Scripts
