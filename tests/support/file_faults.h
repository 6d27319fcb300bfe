// File-system faults for one test: a disk that fills up and a data folder that turns read-only, made on
// the real file system the code under test writes to.
//
//   FileSizeLimit      while it lives, no file of this process (or of a child it starts) can grow past a
//                      size: the write that crosses it writes what fits and fails with EFBIG, as on a
//                      disk that fills up mid-write
//   ActAsNobody        while it lives, the process acts as the unprivileged user nobody when it runs as
//                      root (root ignores file permissions), after handing it a folder; else nothing
//   ReadOnlyTree       while it lives, a folder and everything in it have no write permission
//
// Why these and not a small file-system image or a preloaded library: an image or a tmpfs needs mount
// rights, which a developer's machine does not give and CI's might not; a preloaded library that fails
// write() clashes with the sanitizers' own interceptors. RLIMIT_FSIZE and permissions are plain process
// attributes that work unprivileged, in CI as root, and under ASan and TSan alike. The difference from a
// real full disk: the limit is per file rather than for the disk as a whole, so a test sizes it between
// the files that must fit (the preferences store) and the one that must not. An open file stays
// writable when its folder turns read-only, as on Linux; the faults that reach open files are the
// fault VFS's (faulty_sqlite_vfs.h).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qbtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};

class ActAsNobody {
public:
    // Gives `folder` (and everything in it) to nobody first, so the test can still write there.
    explicit ActAsNobody(const std::string& folder);
    ~ActAsNobody();
    ActAsNobody(const ActAsNobody&) = delete;
    ActAsNobody& operator=(const ActAsNobody&) = delete;

    // The command prefix that runs a program as nobody from a root shell ("" when not root).
    static std::string CommandPrefix();

private:
    bool switched_ = false;
};

// chown -R to nobody when root (so a program run with ActAsNobody::CommandPrefix can write there).
void GiveToNobody(const std::string& folder);

class ReadOnlyTree {
public:
    explicit ReadOnlyTree(std::string folder);
    ~ReadOnlyTree();  // writable again, so the test's folder can be removed
    ReadOnlyTree(const ReadOnlyTree&) = delete;
    ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

private:
    std::string folder_;
};

}  // namespace qbtest
