// RunStats: what a long run holds, sampled every N frames into a CSV file (--stats-every N FILE), so a
// soak run can show that nothing grows: resident memory, open files, the scripts' memory, live engine
// objects, entities of the game context, pooled copies and pending timers.
#pragma once

#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace app {

class RunStats {
public:
    RunStats() = default;
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;
    ~RunStats();

    // False with `error` when the file cannot be written. `every` > 0.
    bool Open(const std::string& path, long long every, std::string& error);
    // After a frame: a row when the frame count is a multiple of `every`.
    void AfterStep(const engine::World& world);

    // The header row of the file, for readers.
    static const char* Columns();

private:
    void Sample(const engine::World& world);
    std::FILE* file_ = nullptr;
    long long every_ = 0;
};

}  // namespace app
