// Preferences: kinds by key, persistence across processes, durability under SIGKILL, a damaged store,
// and a disk that refuses for a while (full, I/O errors, another connection or another process holding
// the store).
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/faulty_sqlite_vfs.h"
#include "support/file_faults.h"
#include "support/other_process_lock.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Past the store's retry interval (the tests' own, short), so the next call tries the disk again.
constexpr std::chrono::milliseconds kRetry{50};
void WaitForRetry() {
    std::this_thread::sleep_for(kRetry * 2);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::SetStorePath(dir / "prefs.sqlite");
        Prefs::SetRetryInterval(kRetry);
    }
    void TearDown() override {
        Prefs::Close();
        Prefs::SetRetryInterval(std::chrono::seconds(1));
    }
    qbtest::TempDir dir;
};

TEST_F(PrefsTest, EachKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
    Prefs::SetInt("coins", 42);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "雪");
    EXPECT_EQ(Prefs::GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "雪");
    EXPECT_EQ(Prefs::GetString("coins", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    Prefs::SetString("coins", "now text");  // a key may change its kind
    EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
    EXPECT_EQ(Prefs::GetString("coins"), "now text");
    Prefs::DeleteKey("coins");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("name"));
}

TEST_F(PrefsTest, ValuesSurviveARestartOfTheProcess) {
    Prefs::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::SetStorePath(dir / "prefs.sqlite");
        Prefs::SetInt("AppVersionCode", 3);
        Prefs::SetFloat("pi", 3.14159f);
        Prefs::SetString("AppVersion", "1.2.0");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(Prefs::GetInt("AppVersionCode"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("pi"), 3.14159f);
    EXPECT_EQ(Prefs::GetString("AppVersion"), "1.2.0");
}

TEST_F(PrefsTest, AKilledWriterLeavesEveryReturnedWrite) {
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Prefs::SetStorePath(dir / "prefs.sqlite");
        for (int i = 0;; ++i) {
            Prefs::SetString("key" + std::to_string(i), "value" + std::to_string(i));
            // Reported only once the write has returned.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int last = -1, got = 0;
    while (last < 150 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    ASSERT_GE(last, 150);
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(Prefs::GetString("key" + std::to_string(i)), "value" + std::to_string(i)) << "write " << i;
}

TEST_F(PrefsTest, ADamagedStoreIsKeptAsideAndANewOneTakesItsPlace) {
    Prefs::Close();
    {
        std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
        out << std::string(4096, '\x5a');
    }
    qbtest::LogCapture log;
    Prefs::SetInt("fresh", 1);
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_TRUE(log.Contains("could not be read (file is not a database); kept it as"));
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        kept += e.path().filename().string().find("prefs.sqlite.unreadable-") == 0;
    EXPECT_EQ(kept, 1);
}

int KeptAside(const std::string& folder) {
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
        kept += e.path().filename().string().find("prefs.sqlite.unreadable-") == 0;
    return kept;
}

// Another process's hold on the store: a connection of its own, on SQLite's own VFS.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, "unix");
    }
    ~OtherConnection() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* db_ = nullptr;
};

// A disk that refuses every write for a while. Nothing is reported as stored that was not: the writes
// return false, read back from memory, wait, and reach the disk when it takes writes again; one error
// line for the whole streak and one line for the recovery.
TEST_F(PrefsTest, WritesTheDiskRefusesWaitAndAreStoredWhenItTakesThemAgain) {
    using Refuse = std::function<std::function<void()>(qbtest::FaultySqliteVfs&, const std::string&,
                                                       qbtest::OtherProcessLock&)>;
    struct Case {
        const char* label;
        Refuse refuse;  // returns the end of it
    };
    const Case cases[] = {
        {"full disk",
         [](qbtest::FaultySqliteVfs& vfs, const std::string&, qbtest::OtherProcessLock&) {
             vfs.Set(qbtest::FaultySqliteVfs::Fault::FullDisk);
             return std::function<void()>([&vfs] { vfs.Set(qbtest::FaultySqliteVfs::Fault::None); });
         }},
        {"I/O errors",
         [](qbtest::FaultySqliteVfs& vfs, const std::string&, qbtest::OtherProcessLock&) {
             vfs.Set(qbtest::FaultySqliteVfs::Fault::IoError);
             return std::function<void()>([&vfs] { vfs.Set(qbtest::FaultySqliteVfs::Fault::None); });
         }},
        {"locked by another connection",
         [](qbtest::FaultySqliteVfs&, const std::string& path, qbtest::OtherProcessLock&) {
             auto other = std::make_shared<OtherConnection>(path);
             other->Exec("BEGIN EXCLUSIVE");
             return std::function<void()>([other] { other->Exec("COMMIT"); });
         }},
        {"locked by another process",
         [](qbtest::FaultySqliteVfs&, const std::string&, qbtest::OtherProcessLock& other) {
             EXPECT_TRUE(other.Take(qbtest::OtherProcessLock::Hold::Writes));
             return std::function<void()>([&other] { other.Release(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / (std::string(c.label) + ".sqlite");
        // Forked before the store is opened here (see other_process_lock.h); it waits for its order.
        qbtest::OtherProcessLock otherProcess(path);
        qbtest::FaultySqliteVfs vfs;
        Prefs::SetStorePath(path);
        ASSERT_TRUE(Prefs::SetInt("kept", 1));
        ASSERT_TRUE(Prefs::SetInt("gone", 1));
        qbtest::LogCapture log;
        std::function<void()> end = c.refuse(vfs, path, otherProcess);
        EXPECT_FALSE(Prefs::SetInt("kept", 2));
        EXPECT_FALSE(Prefs::DeleteKey("gone"));
        for (int i = 0; i < 50; ++i) EXPECT_FALSE(Prefs::SetString("step", std::to_string(i)));
        EXPECT_FALSE(Prefs::Save());
        WaitForRetry();
        EXPECT_FALSE(Prefs::Save());  // tried again, still refused, not logged again
        EXPECT_EQ(Prefs::GetInt("kept"), 2);
        EXPECT_FALSE(Prefs::HasKey("gone"));
        EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);

        end();
        WaitForRetry();
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(
            log.Count("Preferences store '" + path + "': writes reach the disk again; stored 3 that waited"),
            1);
        EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
        Prefs::Close();
        EXPECT_EQ(Prefs::GetInt("kept"), 2);
        EXPECT_FALSE(Prefs::HasKey("gone"));
        EXPECT_EQ(Prefs::GetString("step"), "49");
        EXPECT_EQ(KeptAside(dir.path()), 0);
        Prefs::Close();
    }
}

// A healthy store that cannot be opened at start-up (the disk, not the file, is at fault) is kept as it
// is; the game runs on from memory and finds the stored values once the store opens.
TEST_F(PrefsTest, AStoreThatCannotBeOpenedNowIsKeptAndOpenedLater) {
    using Fault = qbtest::FaultySqliteVfs::Fault;
    enum class Lock { None, OtherConnection, OtherProcess };
    struct Case {
        const char* label;
        Fault fault;
        Lock lock;
    };
    const Case cases[] = {
        {"full disk", Fault::FullDisk, Lock::None},
        {"I/O errors", Fault::IoError, Lock::None},
        {"cannot open", Fault::CannotOpen, Lock::None},
        {"locked by another connection", Fault::None, Lock::OtherConnection},
        {"locked by another process", Fault::None, Lock::OtherProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / (std::string(c.label) + ".sqlite");
        Prefs::SetStorePath(path);
        ASSERT_TRUE(Prefs::SetInt("launches", 5));
        Prefs::Close();
        std::error_code ec;
        std::filesystem::remove(path + "-shm", ec);  // as after a reboot: the shared memory is made anew

        qbtest::OtherProcessLock otherProcess(path);
        qbtest::FaultySqliteVfs vfs;
        vfs.Set(c.fault);
        std::unique_ptr<OtherConnection> other;
        if (c.lock == Lock::OtherConnection) {
            other = std::make_unique<OtherConnection>(path);
            other->Exec("PRAGMA locking_mode=EXCLUSIVE");
            other->Exec("BEGIN EXCLUSIVE");
        }
        if (c.lock == Lock::OtherProcess) {
            ASSERT_TRUE(otherProcess.Take(qbtest::OtherProcessLock::Hold::WholeFile));
        }
        qbtest::LogCapture log;
        EXPECT_EQ(Prefs::GetInt("launches", -1), -1);
        EXPECT_FALSE(Prefs::SetInt("seen", 1));
        EXPECT_EQ(Prefs::GetInt("seen"), 1);
        ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.messages(LogLevel::Error)[0].find("cannot be opened now"), std::string::npos);
        EXPECT_EQ(KeptAside(dir.path()), 0);

        vfs.Set(Fault::None);
        other.reset();
        otherProcess.Release();
        WaitForRetry();
        EXPECT_EQ(Prefs::GetInt("launches"), 5);
        EXPECT_TRUE(log.Contains("Preferences store '" + path + "' is open again"));
        Prefs::Close();
        EXPECT_EQ(Prefs::GetInt("launches"), 5);
        EXPECT_EQ(Prefs::GetInt("seen"), 1);
        Prefs::Close();
    }
}

// The disk itself fills up in the middle of a write (the file-size limit of file_faults.h, on SQLite's own
// file layer): the write is refused, not half stored; what was stored before stays, and the refused
// value waits and is stored once there is room.
TEST_F(PrefsTest, ADiskThatFillsUpMidWriteStoresTheValueOnceThereIsRoom) {
    const std::string path = dir / "prefs.sqlite";
    ASSERT_TRUE(Prefs::SetString("small", "before"));
    const std::string big(512 * 1024, 'x');  // far more than the room left in the journal
    qbtest::LogCapture log;
    {
        qbtest::FileSizeLimit full(std::filesystem::file_size(path + "-wal") + 64 * 1024);
        EXPECT_FALSE(Prefs::SetString("big", big));
        EXPECT_FALSE(Prefs::SetString("small", "during"));
        EXPECT_EQ(Prefs::GetString("big"), big);
    }
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
    WaitForRetry();
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_EQ(Prefs::GetString("big"), big);
    EXPECT_EQ(Prefs::GetString("small"), "during");
    EXPECT_EQ(KeptAside(dir.path()), 0);
}

// The data folder made read-only while the game runs. The open store goes on where the system lets it
// (Linux lets open files be written); a store opened again there reads what it holds, and its writes
// wait in memory until the folder takes writes again, then reach the disk. Nothing is set aside or lost.
TEST_F(PrefsTest, AFolderMadeReadOnlyWhileRunningLosesNoWrite) {
    const std::string folder = dir / "data";
    std::filesystem::create_directories(folder);
    qbtest::ActAsNobody nobody(dir.path());  // root would write through any permission
    const std::string path = folder + "/prefs.sqlite";
    Prefs::SetStorePath(path);
    ASSERT_TRUE(Prefs::SetInt("launches", 5));
    qbtest::LogCapture log;
    {
        qbtest::ReadOnlyTree readOnly(folder);
        EXPECT_TRUE(Prefs::SetInt("coins", 10)) << "the files it holds open still take writes";
        Prefs::Close();  // the store opened again in the read-only folder, as after a login or a restart
        EXPECT_EQ(Prefs::GetInt("launches"), 5);
        EXPECT_FALSE(Prefs::SetInt("launches", 6));
        EXPECT_EQ(Prefs::GetInt("launches"), 6);
        WaitForRetry();
        EXPECT_FALSE(Prefs::Save()) << "still read-only";
    }
    WaitForRetry();
    EXPECT_TRUE(Prefs::Save()) << "the folder takes writes again";
    EXPECT_TRUE(log.Contains("writes reach the disk again; stored 1 that waited"));
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("launches"), 6);
    EXPECT_EQ(Prefs::GetInt("coins"), 10);
    EXPECT_EQ(KeptAside(folder), 0);
    Prefs::Close();
}

// While another process holds the store, only the first try of a streak waits for its lock; the retries
// that follow (one a second) cost no frame a wait. The waits are SQLite's sleeps as the fault VFS counts
// them, not timed.
TEST_F(PrefsTest, AStoreHeldByAnotherProcessMakesOnlyTheFirstTryWait) {
    using Hold = qbtest::OtherProcessLock::Hold;
    struct Case {
        const char* label;
        Hold hold;  // WholeFile: taken while the store is closed, so it is the open that waits
    };
    const Case cases[] = {{"its writes held", Hold::Writes}, {"the whole file held", Hold::WholeFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / (std::string(c.label) + ".sqlite");
        qbtest::OtherProcessLock other(path);
        qbtest::FaultySqliteVfs vfs;  // no fault: it only counts the waits
        Prefs::SetStorePath(path);
        ASSERT_TRUE(Prefs::SetInt("a", 1));
        if (c.hold == Hold::WholeFile) Prefs::Close();
        ASSERT_TRUE(other.Take(c.hold));

        EXPECT_FALSE(Prefs::SetInt("a", 2));
        const long long first = vfs.sleptMicroseconds();
        EXPECT_GT(first, 0) << "the first try waits a little";
        for (int i = 0; i < 3; ++i) {
            WaitForRetry();
            EXPECT_FALSE(Prefs::Save());
        }
        EXPECT_EQ(vfs.sleptMicroseconds(), first) << "the retries do not wait";

        other.Release();
        WaitForRetry();
        EXPECT_TRUE(Prefs::Save());
        Prefs::Close();
        EXPECT_EQ(Prefs::GetInt("a"), 2);
        Prefs::Close();
    }
}

}  // namespace
