// Prints the engine's log to the terminal: "[frame] L message", L being I, W, E, X or A; and the
// loading panel's progress as "[frame] Loading  42% <title>" lines, one per change.
#pragma once

namespace app {

// Starts printing entries at or above minLevel (see engine::LogLevel); returns the listener id.
int StartTerminalLog(int minLevel);
// Prints a line whenever the loading panel's whole percent or its title changes.
void StartProgressLine();

}  // namespace app
