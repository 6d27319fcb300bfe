// The desktop host's settings file names the start-up object, the behaviour file and the host key.
// Writes the input as a settings file in a scratch folder (with a behaviour file and a key file beside
// it that relative names may reach), loads it, and configures a desktop host in a fresh world with it.
//
// Promises checked: a refused file leaves the settings as they were; a file taken names a start-up
// object; the settings it gives can be applied to a host without harm.
#include <fstream>
#include <string>

#include "engine/world.h"
#include "fuzz_support.h"
#include "host/desktop_host.h"
#include "host/host_settings.h"

namespace {

using qbfuzz::Check;

std::string gSettingsPath;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& folder = qbfuzz::ScratchFolder::Path();
    gSettingsPath = folder + "/host_settings.json";
    WriteFile(folder + "/host_behaviours.json",
              R"({ "behaviours": [ { "at": 0, "answer": "OnSplashFinish" } ] })");
    WriteFile(folder + "/host_key.pem",
              "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile(gSettingsPath, std::string_view(reinterpret_cast<const char*>(data), size));
    host::DesktopHostSettings settings;
    settings.startupObject = "Before";
    settings.behaviourFile = "before.json";
    if (!host::LoadDesktopHostSettings(gSettingsPath, settings)) {
        Check(settings.startupObject == "Before" && settings.behaviourFile == "before.json" &&
              settings.hostKeyPem.empty());
        return 0;
    }
    Check(!settings.startupObject.empty());
    engine::World world;
    world.Service<host::DesktopHost>().Configure(settings);
    world.RunFrames(2);
    return 0;
}
