// The desktop host's settings: which object receives result messages, the behaviour file, the host key.
//
//   DesktopHostSettings      the settings themselves (constructor parameters for tests and tools)
//   LoadDesktopHostSettings  read them from a settings file
//
// Settings file (JSON; relative paths are relative to the file's folder):
//   { "startupObject": "Entry", "behaviourFile": "host_behaviours.json", "hostKeyFile": "host_key.pem" }
#pragma once

#include <string>

namespace host {

struct DesktopHostSettings {
    std::string startupObject = "Entry";  // the scene object that takes the host's result messages
    std::string behaviourFile;            // empty: the host answers nothing
    std::string hostKeyPem;               // the host's RSA private key (PEM text); empty: "Jim" fails
};

// False with an error line when the file cannot be read or is malformed; `out` is then left unchanged.
bool LoadDesktopHostSettings(const std::string& path, DesktopHostSettings& out);

}  // namespace host
