// Prints the engine's log to the terminal: "[frame] L message", L being I, W, E, X or A.
#pragma once

namespace app {

// Starts printing entries at or above minLevel (see engine::LogLevel); returns the listener id.
int StartTerminalLog(int minLevel);

}  // namespace app
