// A SQLite VFS that fails on demand: the full disk, the I/O errors and the unopenable files that a
// preferences store meets on a phone, made in-process. It wraps the default VFS and is the process's
// default while it lives, so every connection opened meanwhile (unless it names another VFS) runs on it.
// No root, no file-system image and no preloaded library, so it runs the same in CI and under the
// sanitizers. Close every connection opened on it before it goes.
//
//   Fault::FullDisk     writes and new shared-memory regions fail with SQLITE_FULL
//   Fault::IoError      reads, writes and shared memory fail with SQLITE_IOERR_*
//   Fault::CannotOpen   opening any file fails with SQLITE_CANTOPEN
//
// It also counts the sleeps SQLite asks for while it waits for a lock (sleptMicroseconds), so a test can
// tell a wait in a frame without timing one.
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace qbtest {

class FaultySqliteVfs {
public:
    enum class Fault { None, FullDisk, IoError, CannotOpen };

    FaultySqliteVfs();
    ~FaultySqliteVfs();
    FaultySqliteVfs(const FaultySqliteVfs&) = delete;
    FaultySqliteVfs& operator=(const FaultySqliteVfs&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    // Calls failed on purpose so far.
    int failures() const { return failures_; }
    // Microseconds of sleep SQLite asked for so far: its waits for another connection's lock.
    long long sleptMicroseconds() const { return slept_; }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);
    // The fault's code for this kind of call, counted; SQLITE_OK when it does not apply.
    static int Injected(int fullCode, int ioCode);

    static FaultySqliteVfs* active_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> failures_{0};
    std::atomic<long long> slept_{0};
};

}  // namespace qbtest
