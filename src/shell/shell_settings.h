// What the program tells the shell before the first scene loads: the device bridge's settings (backend
// addresses, application ids, ad credentials), read from the package by the executable.
#pragma once

#include "sdk/sdk_settings.h"

namespace Scripts {

struct ShellSettings {
    // Applied when Scripts.Assist and Entry are created: the backend client and ATSDK take them.
    static sdk::SdkSettings sdk;
};

}  // namespace Scripts
