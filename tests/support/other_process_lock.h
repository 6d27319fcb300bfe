// A second process holding the preferences store's lock, as another app process or a backup tool on the
// phone would: a child forked before this process opens the store, which takes SQLite's exclusive lock
// when told and holds it until released.
//
// Why forked early: SQLite keeps per-process bookkeeping of the locks on each open file, and a child
// forked while this process has the file open inherits it and no longer sees the locks as they are. A
// child forked before then opens the file as a separate program would. It opens the file on SQLite's
// own "unix" VFS, so a fault VFS that this process installs later does not reach it.
#pragma once

#include <sys/types.h>

#include <string>

namespace qbtest {

class OtherProcessLock {
public:
    enum class Hold {
        Writes,     // BEGIN EXCLUSIVE: nobody else can write; readers still read
        WholeFile,  // locking_mode=EXCLUSIVE first: nobody else can even open the store
    };

    explicit OtherProcessLock(std::string path);
    ~OtherProcessLock();  // releases what is held and reaps the child
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

    // Takes the lock in the child; true once the child holds it.
    bool Take(Hold hold);
    // Commits and lets go; the child ends.
    void Release();

private:
    pid_t child_ = -1;
    int command_ = -1;  // to the child: one byte per order; closing it is the release
    int answer_ = -1;   // from the child: 'y' once held, 'n' when it could not
};

}  // namespace qbtest
