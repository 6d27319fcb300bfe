// --watch: scripts that change on disk are loaded again between frames, so a developer sees an edit
// without starting over. Only identities that read their scripts from the lua folder (debug mode, not
// Android) can; the others say so once and run on.
//
// Every module `require` has loaded from a file is watched. When its file changes, the file is compiled
// and run as `require` would run it. A module that returns a table keeps its table: the new functions
// (and fields the old table lacks) are copied into it, and where they name the new table they are made
// to name the kept one, so everything that holds the module sees the new code and keeps its state; a
// module that defines `OnReload` has it called with its table afterwards. Functions handed out earlier
// as values (a timer's callback) stay the old code until they are handed out again.
// A file that does not compile or whose code fails is logged, and the previous code keeps running.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace app {

class ScriptWatch {
public:
    // False (after a warning line) when this identity does not read scripts from files.
    bool Start();
    // Looks at the files at most every kPeriod of wall time; call between frames.
    void Poll();
    // Looks now (tests).
    void PollNow();

    static constexpr std::chrono::milliseconds kPeriod{250};

private:
    struct Watched {
        std::string path;
        std::filesystem::file_time_type written;
    };
    void Reload(const std::string& module, const std::string& path);

    bool active_ = false;
    std::map<std::string, Watched> modules_;
    std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace app
