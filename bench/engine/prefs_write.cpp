// One durable preference write, against a raw SQLite insert in the same journal and sync mode.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs.h"

namespace {

// Returns a path in a per-process directory with no database there. The -wal and -shm companions
// go too, since SQLite would otherwise find a leftover journal beside a new database.
std::string ScratchFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("qb-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    return path.string();
}

void BM_PrefsSetInt(benchmark::State& state) {
    engine::Prefs::SetStorePath(ScratchFile("prefs.sqlite"));
    int i = 0;
    for (auto _ : state) {
        // Keys repeat after 1000 writes: i = 1000 stores 1000 under key0 again, so later writes
        // are updates and the table stops growing.
        engine::Prefs::SetInt("key" + std::to_string(i % 1000), i);
        ++i;
    }
    engine::Prefs::Close();
}
// Wall time is measured because waiting for the disk uses little CPU time.
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

void BM_RawSqliteUpsert(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(ScratchFile("raw.sqlite").c_str(), &db);
    // The table is created unconditionally, which relies on ScratchFile having removed any earlier
    // database.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        std::string key = "key" + std::to_string(i % 1000);
        // SQLITE_TRANSIENT makes SQLite copy the text, as the binding outlasts the local key.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, i);
        // No transaction is open, so each step commits on its own.
        sqlite3_step(stmt);
        // A stepped statement must be reset before it can be bound again.
        sqlite3_reset(stmt);
        ++i;
    }
    // The statement goes first, because sqlite3_close refuses to close a connection with
    // unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->UseRealTime();

}  // namespace
