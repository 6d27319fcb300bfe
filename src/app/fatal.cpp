/*
 * Builds the whole line first, then hands it to stderr in one call and flushes.
 */
#include "app/fatal.h"

#include <cstdio>
#include <string>

#include "engine/log.h"

namespace app {

void Fatal(std::string_view message) {
    std::string line = "quillabent: " + engine::Printable(message) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace app
