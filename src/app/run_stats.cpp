#include "app/run_stats.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "lua/lua_mgr.h"
#include "services/game_obj_pool.h"
#include "services/timer_mgr.h"
#include "shell/entry.h"
#include "shell/game_context.h"

namespace app {
namespace {

long long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the program holds on the heap, apart from what the allocator keeps of freed memory: resident memory
// also counts pages that fragmentation leaves behind, so a slow rise there alone is no leak.
long long HeapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
}

long long OpenFiles() {
    std::error_code ec;
    long long n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return ec ? -1 : n - 1;  // less the listing's own descriptor
}

// The scripts' memory as the collector counts it, garbage included: a sample must not change what it
// measures, and a collector that falls behind is itself what a soak run has to show.
long long LuaKiB() {
    if (!LuaMgr::HasLuaEnv()) return 0;
    return lua_gc(LuaMgr::LuaEnv().L(), LUA_GCCOUNT, 0);
}

long long PooledCopies() {
    Scripts::GameObjPool* pool = Scripts::Entry::GameObjPool.get();
    engine::GameObject* root = pool ? pool->poolRoot() : nullptr;
    return root ? root->transform()->childCount() : 0;
}

long long PendingTimers() {
    return Scripts::Entry::TimerMgr ? Scripts::Entry::TimerMgr->PendingCount() : 0;
}

long long Entities() {
    const auto& context = Scripts::GameContext::Inst();
    return context ? context->Count() : 0;
}

}  // namespace

RunStats::~RunStats() {
    if (file_) std::fclose(file_);
}

const char* RunStats::Columns() {
    return "frame,game_seconds,rss_kib,open_files,lua_kib,engine_objects,entities,pooled_copies,timers,heap_kib";
}

bool RunStats::Open(const std::string& path, long long every, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    every_ = every;
    std::fprintf(file_, "%s\n", Columns());
    return true;
}

void RunStats::AfterStep(const engine::World& world) {
    if (file_ && world.clock().frame % every_ == 0) Sample(world);
}

void RunStats::Sample(const engine::World& world) {
    std::fprintf(file_, "%lld,%.2f,%lld,%lld,%lld,%zu,%lld,%lld,%lld,%lld\n", static_cast<long long>(world.clock().frame),
                 world.clock().time, ResidentKiB(), OpenFiles(), LuaKiB(), engine::ObjectTable::LiveCount(), Entities(),
                 PooledCopies(), PendingTimers(), HeapInUseKiB());
    std::fflush(file_);
}

}  // namespace app
