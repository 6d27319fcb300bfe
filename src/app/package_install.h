// Installing the package: the streaming folder of the data root becomes a copy of the package folder,
// as a phone's installer would put the app's files in place. The persistent data stays untouched.
#pragma once

#include <string>

namespace app {

// The package folder that ships next to the executable: <exe dir>/../package.
std::string DefaultPackageFolder();
// Replaces the installed package with `packageFolder`; false with an error line when it cannot.
bool InstallPackage(const std::string& packageFolder, const std::string& streamingFolder);

}  // namespace app
