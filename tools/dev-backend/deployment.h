// Pointing a package at a running development backend: the settings a phone build would carry for it,
// written into the package folder a run installs.
//
//   sdk_settings.json        backend and download addresses (http://127.0.0.1:<port>), the application ids
//   host_settings.json       the desktop host: its behaviour file and host key
//   dev_host_answers.json    the host's answer to a WeChat login: "OnLogin" with the player, whose
//                            account pass is the one this backend issued (owner-only file)
//   dev_host_key.pem         the host's RSA private key, whose public half wrapped key2 (owner-only file)
#pragma once

#include <string>

#include "dev-backend/dev_backend.h"

namespace devbackend {

// False with `error` naming the file that could not be written.
bool WriteDeployment(const std::string& packageFolder, int port, const DevBackendConfig& config,
                     const BackendKeys& keys, const std::string& accountPass, std::string& error);

}  // namespace devbackend
