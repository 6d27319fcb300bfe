// Preferences: int, float and string values by key, kept in SQLite in the persistent-data folder.
//
// A write that returns true is durable (a committed transaction, synced to disk), so a process killed at
// any moment keeps every write that had returned true. A write the disk refuses (full, an I/O error,
// another process holding the store, a folder or file made read-only) returns false: the value is held in memory, where reads see it,
// and waits with the other refused writes (one per key, the latest) until a later write or Save()
// stores them all in one transaction; while the store is failing that is tried at most once per retry
// interval (a second), and only the first try of a streak waits (briefly) for another process's lock.
// The error is logged once per streak of failures, and the recovery once. A store that cannot be opened
// for such a reason is kept as it is and opened again later; only a file that is not a database or is
// corrupt is set aside (renamed, never overwritten) for a new one. A key holds one kind at a time;
// reading it as another kind gives the default. Main thread only.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

struct Prefs {
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Stores the writes that wait (at most one try a second while the store is failing); true when none
    // waits.
    static bool Save();

    // How long a failing store waits before the next try (default one second).
    static void SetRetryInterval(std::chrono::milliseconds interval);

    // The store file; by default "<persistent data>/prefs.sqlite". Changing it closes the open store.
    static void SetStorePath(const std::string& path);
    static std::string StorePath();
    // Closes the store after a last try to store what waits; the next call opens it again (a restart, as
    // far as the store can tell).
    static void Close();
};

}  // namespace engine
