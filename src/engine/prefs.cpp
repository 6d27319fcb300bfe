#include "engine/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/application.h"
#include "engine/log.h"

namespace engine {
namespace {

enum Kind { kInt = 1, kFloat = 2, kString = 3 };

using Value = std::variant<int, float, std::string>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Store {
public:
    ~Store() { Close(); }

    bool Open() {
        std::string path = StorePath();
        if (path == openPath_ && (db_ || broken_)) return db_ != nullptr;
        if (db_) Close();
        openPath_ = path;
        broken_ = false;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!TryOpen(path)) {
            // An unreadable store is kept aside, not overwritten, and a fresh one takes its place.
            Close();
            std::string aside = path + ".unreadable-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
            std::filesystem::rename(path, aside, ec);
            Log::Error("Preferences store '" + path + "' could not be read; kept it as '" + aside + "' and started a new one");
            if (!TryOpen(path)) {
                Close();
                Log::Error("Preferences store '" + path + "' cannot be opened; preferences will not persist");
                broken_ = true;
                return false;
            }
        }
        return true;
    }

    void Close() {
        for (sqlite3_stmt** s : {&upsert_, &erase_, &eraseAll_})
            if (*s) {
                sqlite3_finalize(*s);
                *s = nullptr;
            }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        cache_.clear();
    }

    std::string StorePath() const {
        return customPath_.empty() ? Application::persistentDataPath() + "/prefs.sqlite" : customPath_;
    }
    void SetPath(const std::string& p) {
        Close();
        customPath_ = p;
        openPath_.clear();
    }

    void Set(std::string_view key, Value v) {
        if (!Open()) {
            cache_[std::string(key)] = std::move(v);
            return;
        }
        sqlite3_reset(upsert_);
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
        if (sqlite3_step(upsert_) != SQLITE_DONE) Fail("write '" + std::string(key) + "'");
        sqlite3_reset(upsert_);
        cache_[std::string(key)] = std::move(v);
    }

    const Value* Get(std::string_view key) {
        Open();
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    void Erase(std::string_view key) {
        if (Open()) {
            sqlite3_reset(erase_);
            sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(erase_) != SQLITE_DONE) Fail("delete '" + std::string(key) + "'");
            sqlite3_reset(erase_);
        }
        auto it = cache_.find(key);
        if (it != cache_.end()) cache_.erase(it);
    }

    void EraseAll() {
        if (Open()) {
            sqlite3_reset(eraseAll_);
            if (sqlite3_step(eraseAll_) != SQLITE_DONE) Fail("delete all");
            sqlite3_reset(eraseAll_);
        }
        cache_.clear();
    }

    std::mutex mutex;

private:
    bool TryOpen(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(db_, 2000);
        // WAL with full sync: each commit reaches the disk before the call returns.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                               -1, &upsert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &eraseAll_, nullptr) != SQLITE_OK)
            return false;
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) return false;
        cache_.clear();
        int rc;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)), sqlite3_column_bytes(all, 0));
            switch (sqlite3_column_int(all, 1)) {
                case kInt: cache_[key] = sqlite3_column_int(all, 2); break;
                case kFloat: cache_[key] = static_cast<float>(sqlite3_column_double(all, 2)); break;
                case kString: {
                    const unsigned char* text = sqlite3_column_text(all, 2);
                    cache_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(all, 2));
                    break;
                }
                default: break;  // a kind this version does not know is left alone
            }
        }
        sqlite3_finalize(all);
        return rc == SQLITE_DONE;
    }

    void Fail(const std::string& what) {
        Log::Error("Preferences store: cannot " + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string customPath_;
    std::string openPath_;
    bool broken_ = false;  // opening openPath_ failed; kept in memory only until the path changes
    std::unordered_map<std::string, Value, StringHash, std::equal_to<>> cache_;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, std::string(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const Value* v = s.Get(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Get(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Erase(key);
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.EraseAll();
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
