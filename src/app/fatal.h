// Fatal messages: the run cannot start (no package, no data folder, no first scene). They go to the
// terminal's error stream, apart from the game's log on the standard output, so a launcher sees them.
#pragma once

#include <string_view>

namespace app {

// Writes "quillabent: <message>" to stderr, control bytes made printable.
void Fatal(std::string_view message);

}  // namespace app
