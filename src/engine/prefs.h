// Preferences: int, float and string values by key, kept in SQLite in the persistent-data folder.
//
// Every write is durable when the call returns (a committed transaction, synced to disk), so a process
// killed at any moment keeps every write that had returned. A key holds one kind at a time; reading it
// as another kind gives the default. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct Prefs {
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do (writes are already on disk); kept for callers that ask for it.
    static void Save() {}

    // The store file; by default "<persistent data>/prefs.sqlite". Changing it closes the open store.
    static void SetStorePath(const std::string& path);
    static std::string StorePath();
    // Closes the store; the next call opens it again (a restart, as far as the store can tell).
    static void Close();
};

}  // namespace engine
