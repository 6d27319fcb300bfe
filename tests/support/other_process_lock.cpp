#include "support/other_process_lock.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qbtest {
namespace {

// The child: waits for the order, takes the lock, says so, and holds it until the parent closes the
// command pipe (or dies).
[[noreturn]] void HoldInChild(const std::string& path, int command, int answer) {
    // Not another helper's pipe end: that helper's child would wait for this one to end before its
    // release arrived.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != command && fd != answer) close(fd);
    char order = 0;
    if (read(command, &order, 1) != 1) _exit(0);
    sqlite3* db = nullptr;
    bool held = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK;
    if (held && order == 'f')
        held = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    held = held && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // In exclusive locking mode the file lock is taken by the first access, not by BEGIN.
    held = held &&
           sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char reply = held ? 'y' : 'n';
    if (write(answer, &reply, 1) != 1) _exit(1);
    while (read(command, &order, 1) > 0) {
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
}

}  // namespace

OtherProcessLock::OtherProcessLock(std::string path) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        HoldInChild(path, toChild[0], fromChild[1]);
    }
    close(toChild[0]);
    close(fromChild[1]);
    command_ = toChild[1];
    answer_ = fromChild[0];
    // A child that has gone must not end this process with SIGPIPE when it is told something.
    signal(SIGPIPE, SIG_IGN);
}

OtherProcessLock::~OtherProcessLock() {
    Release();
}

bool OtherProcessLock::Take(Hold hold) {
    if (child_ <= 0 || command_ < 0) return false;
    const char order = hold == Hold::WholeFile ? 'f' : 'w';
    if (write(command_, &order, 1) != 1) return false;
    pollfd ready{answer_, POLLIN, 0};
    if (poll(&ready, 1, 10000) != 1) return false;
    char reply = 0;
    return read(answer_, &reply, 1) == 1 && reply == 'y';
}

void OtherProcessLock::Release() {
    if (command_ >= 0) close(command_);
    if (answer_ >= 0) close(answer_);
    command_ = answer_ = -1;
    if (child_ > 0) waitpid(child_, nullptr, 0);
    child_ = -1;
}

}  // namespace qbtest
