/*
 * Locates the package folder and copies it over the streaming folder, replacing whatever was
 * installed there.
 */
#include "app/package_install.h"

#include <unistd.h>

#include <filesystem>

#include "app/fatal.h"

namespace app {

namespace fs = std::filesystem;

std::string DefaultPackageFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "package";
    // An executable at /opt/q/bin/quillabent gives /opt/q/package.
    return (exe.parent_path().parent_path() / "package").lexically_normal().string();
}

bool InstallPackage(const std::string& packageFolder, const std::string& streamingFolder) {
    std::error_code ec;
    if (!fs::is_directory(packageFolder, ec)) {
        Fatal("package folder '" + packageFolder + "' does not exist; build it with ./run.sh");
        return false;
    }
    // When both paths name one folder, the remove_all below would delete the package itself.
    if (fs::equivalent(packageFolder, streamingFolder, ec)) return true;
    // Emptied first, so files that the new package no longer has do not linger.
    fs::remove_all(streamingFolder, ec);
    fs::create_directories(streamingFolder, ec);
    fs::copy(packageFolder, streamingFolder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Fatal("cannot install the package '" + packageFolder + "' into '" + streamingFolder +
              "': " + ec.message());
        return false;
    }
    return true;
}

}  // namespace app
