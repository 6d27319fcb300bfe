// The end of a run: after the scene is gone, everything the shell keeps that holds script functions lets
// go of them, and the Lua state closes, so nothing touches it while the process tears down.
#pragma once

namespace Scripts {

void ShutDownShell();

}  // namespace Scripts
