#include "support/file_faults.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>

namespace qbtest {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

void ChmodTree(const std::string& folder, fs::perms perms, fs::perm_options how) {
    std::error_code ec;
    // Folders last on the way to read-only (their entries are still reachable), first on the way back.
    if (how == fs::perm_options::add) fs::permissions(folder, perms, how, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), perms, how | fs::perm_options::nofollow, ec);
    if (how == fs::perm_options::remove) fs::permissions(folder, perms, how, ec);
}

}  // namespace

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // Ignored, the signal does not end the process: the write fails with EFBIG as a full disk's fails
    // with ENOSPC. The ignored disposition also passes to programs this process starts.
    signalBefore_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, signalBefore_);
}

void GiveToNobody(const std::string& folder) {
    if (geteuid() != 0) return;
    if (chown(folder.c_str(), kNobody, kNogroup) != 0) return;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (lchown(it->path().c_str(), kNobody, kNogroup) != 0) return;
}

ActAsNobody::ActAsNobody(const std::string& folder) {
    if (geteuid() != 0) return;
    GiveToNobody(folder);
    // Effective ids only: the saved ones stay root, so the destructor can switch back. The group first,
    // while the process may still change it.
    switched_ = setegid(kNogroup) == 0 && seteuid(kNobody) == 0;
}

ActAsNobody::~ActAsNobody() {
    if (!switched_) return;
    if (seteuid(0) != 0 || setegid(0) != 0) _exit(70);  // a test that cannot become root again must not go on
}

std::string ActAsNobody::CommandPrefix() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

ReadOnlyTree::ReadOnlyTree(std::string folder) : folder_(std::move(folder)) {
    ChmodTree(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
              fs::perm_options::remove);
}

ReadOnlyTree::~ReadOnlyTree() {
    ChmodTree(folder_, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace qbtest
