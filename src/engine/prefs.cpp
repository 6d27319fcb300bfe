#include "engine/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/application.h"
#include "engine/log.h"

namespace engine {
namespace {

enum Kind { kInt = 1, kFloat = 2, kString = 3 };

// How long the first try of a write waits for another connection's lock, in milliseconds.
constexpr int kBusyWaitMs = 200;

using Value = std::variant<int, float, std::string>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Pending writes: what the disk has not taken yet. A write goes into memory and into this list, and the
// list is stored in one transaction; when the disk refuses (full, an I/O error, another process holding
// the lock) the list stays and is tried again, so a failure is never reported as success and nothing
// is lost while the process runs. One key has one pending entry: the latest value, or its deletion.
class Store {
public:
    ~Store() { Close(); }

    // Opens the store when it is not open; false while it cannot be opened (then values live in memory).
    bool Open() {
        std::string path = StorePath();
        if (path != openPath_) {
            Close();
            openPath_ = path;
        }
        if (db_) return true;
        if (broken_ || (waiting_ && Clock::now() < retryAt_)) return false;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        int code = TryOpen(path);
        if (code != SQLITE_OK && IsDamaged(code)) {
            // A store that is not a database, or is corrupt, is kept aside, not overwritten, and a fresh
            // one takes its place.
            CloseDatabase();
            std::string aside = path + ".unreadable-" +
                                std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
            std::filesystem::rename(path, aside, ec);
            Log::Error("Preferences store '" + path + "' could not be read (" + lastError_ +
                       "); kept it as '" + aside + "' and started a new one");
            code = TryOpen(path);
            if (code != SQLITE_OK && IsDamaged(code)) {
                CloseDatabase();
                Log::Error("Preferences store '" + path + "' cannot be opened (" + lastError_ +
                           "); preferences will not persist");
                broken_ = true;
                return false;
            }
        }
        if (code != SQLITE_OK) {
            // The disk, not the store, is at fault (full, an I/O error, locked by another process): the
            // store stays as it is and is opened again later.
            CloseDatabase();
            if (!waiting_)
                Log::Error("Preferences store '" + path + "' cannot be opened now (" + lastError_ +
                           "); it is kept, values are held in memory and it is opened again later");
            waiting_ = true;
            retryAt_ = Clock::now() + retryInterval;
            return false;
        }
        if (waiting_) Log::Info("Preferences store '" + path + "' is open again");
        waiting_ = false;
        Flush(true);
        return true;
    }

    // Stores the pending writes; true when none waits. Unless `now`, a store that is failing is tried
    // at most once per retry interval, so a locked or full disk does not cost every write its wait.
    bool Flush(bool now) {
        if (pending_.empty() && !pendingEraseAll_) return true;
        // A store that could not be opened is tried again here too (Open keeps to the retry interval),
        // so the writer's idle ticks and the flush when the app goes to the background reach it.
        if (!db_) return Open() && pending_.empty() && !pendingEraseAll_;
        if (!now && failing_ && Clock::now() < retryAt_) return false;
        if (readOnly_ && !Reopen()) return false;
        // The first try rides out another connection's short commit; the retries of a streak do not
        // wait, or a store held by another process would stall a frame at every retry.
        sqlite3_busy_timeout(db_, failing_ ? 0 : kBusyWaitMs);
        const size_t count = pending_.size() + (pendingEraseAll_ ? 1 : 0);
        std::string failed;
        int failedCode = SQLITE_OK;
        auto fail = [&] {
            failed = sqlite3_errmsg(db_);
            failedCode = sqlite3_extended_errcode(db_);
        };
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail();
        } else {
            if (pendingEraseAll_ && !Step(eraseAll_)) fail();
            for (auto it = pending_.begin(); failed.empty() && it != pending_.end(); ++it)
                if (!(it->second ? Upsert(it->first, *it->second) : EraseRow(it->first))) fail();
            if (failed.empty() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail();
            if (!failed.empty() && !sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (!failed.empty()) {
            if (!failing_)
                Log::Error("Preferences store '" + openPath_ + "': cannot store writes (" + failed +
                           "); they wait in memory and are tried again");
            failing_ = true;
            // SQLite opens a file it cannot write read-only and keeps it so; only a new connection sees
            // that the file or its folder takes writes again.
            readOnly_ = (failedCode & 0xff) == SQLITE_READONLY;
            retryAt_ = Clock::now() + retryInterval;
            return false;
        }
        pending_.clear();
        pendingEraseAll_ = false;
        if (failing_)
            Log::Info("Preferences store '" + openPath_ + "': writes reach the disk again; stored " +
                      std::to_string(count) + " that waited");
        failing_ = false;
        return true;
    }

    // A new connection in place of one that was refused as read-only; the pending writes stay. False
    // (the store closed, opened again later) when it cannot be opened now.
    bool Reopen() {
        readOnly_ = false;
        CloseDatabase();
        if (TryOpen(openPath_) == SQLITE_OK) return true;
        CloseDatabase();
        waiting_ = true;
        retryAt_ = Clock::now() + retryInterval;
        return false;
    }

    // Closes the store after a last try to store what waits; what still cannot be stored is lost.
    void Close() {
        if (waiting_) retryAt_ = Clock::time_point{};  // one last try, whenever the last one was
        if (db_ || waiting_) Flush(true);
        if (!pending_.empty() || pendingEraseAll_)
            Log::Error("Preferences store '" + openPath_ +
                       "': " + std::to_string(pending_.size() + (pendingEraseAll_ ? 1 : 0)) +
                       " writes could not be stored and are lost");
        CloseDatabase();
        cache_.clear();
        pending_.clear();
        pendingEraseAll_ = false;
        failing_ = waiting_ = broken_ = readOnly_ = false;
    }

    std::string StorePath() const {
        return customPath_.empty() ? Application::persistentDataPath() + "/prefs.sqlite" : customPath_;
    }
    void SetPath(const std::string& p) {
        Close();
        customPath_ = p;
        openPath_.clear();
    }

    bool Set(std::string_view key, Value v) {
        Open();
        cache_[std::string(key)] = v;
        pending_[std::string(key)] = std::move(v);
        return Flush(false);
    }

    const Value* Get(std::string_view key) {
        Open();
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    bool Delete(std::string_view key) {
        Open();
        auto it = cache_.find(key);
        if (it != cache_.end()) cache_.erase(it);
        pending_[std::string(key)] = std::nullopt;
        return Flush(false);
    }

    bool EraseAll() {
        Open();
        cache_.clear();
        pending_.clear();
        pendingEraseAll_ = true;
        return Flush(false);
    }

    std::mutex mutex;
    std::chrono::milliseconds retryInterval{1000};

private:
    using Clock = std::chrono::steady_clock;

    // Codes that say the file itself is bad, as opposed to the disk or a lock.
    static bool IsDamaged(int code) {
        code &= 0xff;
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
    }

    // SQLITE_OK, or the code that stopped the open (its text in lastError_). On success the cache holds
    // the stored values with the pending writes over them.
    int TryOpen(const std::string& path) {
        auto fail = [&](int code) {
            lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            return code ? code : SQLITE_ERROR;
        };
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db_, 1);
        // Short, and only for the first try: a store locked by another process is retried later rather
        // than waited for in a frame.
        sqlite3_busy_timeout(db_, waiting_ ? 0 : kBusyWaitMs);
        // WAL with full sync: each commit reaches the disk before the call returns.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
        if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_prepare_v2(
                 db_,
                 "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 -1, &upsert_, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr)) !=
                SQLITE_OK ||
            (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &eraseAll_, nullptr)) != SQLITE_OK)
            return fail(rc);
        sqlite3_stmt* all = nullptr;
        if ((rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        Cache stored;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                            sqlite3_column_bytes(all, 0));
            switch (sqlite3_column_int(all, 1)) {
                case kInt:
                    stored[key] = sqlite3_column_int(all, 2);
                    break;
                case kFloat:
                    stored[key] = static_cast<float>(sqlite3_column_double(all, 2));
                    break;
                case kString: {
                    const unsigned char* text = sqlite3_column_text(all, 2);
                    stored[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                              sqlite3_column_bytes(all, 2));
                    break;
                }
                default:
                    break;  // a kind this version does not know is left alone
            }
        }
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) return fail(rc);
        // Writes made while the store could not be opened are newer than what it holds.
        if (pendingEraseAll_) stored.clear();
        for (auto& [key, value] : pending_) {
            if (value) {
                stored[key] = *value;
            } else {
                stored.erase(key);
            }
        }
        cache_ = std::move(stored);
        return SQLITE_OK;
    }

    void CloseDatabase() {
        for (sqlite3_stmt** s : {&upsert_, &erase_, &eraseAll_})
            if (*s) {
                sqlite3_finalize(*s);
                *s = nullptr;
            }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    bool Step(sqlite3_stmt* statement) {
        bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return done;
    }

    bool Upsert(const std::string& key, const Value& v) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert_, 2, kInt);
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(upsert_, 2, kFloat);
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_int(upsert_, 2, kString);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return Step(upsert_);
    }

    bool EraseRow(const std::string& key) {
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return Step(erase_);
    }

    using Cache = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string customPath_;
    std::string openPath_;
    std::string lastError_;
    bool broken_ =
        false;  // the store is damaged and no new one could be made: memory only until the path changes
    bool waiting_ = false;   // the store could not be opened now; opened again at retryAt_
    bool failing_ = false;   // the last try to store the pending writes failed (logged once per streak)
    bool readOnly_ = false;  // the last try was refused as read-only: the next one opens a new connection
    Clock::time_point retryAt_;
    Cache cache_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: a deletion
    bool pendingEraseAll_ = false;  // a DeleteAll that comes before the pending entries
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

bool Prefs::SetInt(std::string_view key, int value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Set(key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

bool Prefs::SetFloat(std::string_view key, float value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Set(key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Get(key) != nullptr;
}

bool Prefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Delete(key);
}

bool Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.EraseAll();
}

bool Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Flush(false);
}

void Prefs::SetRetryInterval(std::chrono::milliseconds interval) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.retryInterval = interval;
}

void Prefs::SetStorePath(const std::string& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.SetPath(path);
}

std::string Prefs::StorePath() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.StorePath();
}

void Prefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Close();
}

}  // namespace engine
