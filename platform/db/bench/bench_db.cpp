// Inserting 100,000 rows of 10 columns in one transaction: through the data
// layer, and through the SQLite C API with one prepared statement, side by
// side.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::db;

// Rows inserted per iteration; SetItemsProcessed multiplies it by the iteration count to report a
// rate.
constexpr int row_count = 100'000;

// Ten columns, matching the ten placeholders of insert_sql, filled in the same order by both
// benchmarks.
const char* const create_sql =
    "CREATE TABLE SLIP (DNO INTEGER PRIMARY KEY, SNO INTEGER, TOKUI_CODE INTEGER, TOKUI_NAME TEXT, "
    "TODOKE_NAME TEXT, ADDRESS TEXT, HTDATE TEXT, KINGAKU INTEGER, TAX INTEGER, RATE REAL)";
const char* const insert_sql =
    "INSERT INTO SLIP (DNO, SNO, TOKUI_CODE, TOKUI_NAME, TODOKE_NAME, ADDRESS, HTDATE, KINGAKU, TAX, RATE) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The same texts for both contenders, made before timing.
struct Texts {
    std::string tokui = "\xE5\xB1\xB1\xE7\x94\xB0\xE8\x8A\xB1\xE5\xBA\x97";  // 山田花店
    std::string todoke = "\xE4\xBD\x90\xE8\x97\xA4 \xE6\xA7\x98";            // 佐藤 様
    std::string address = "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\xB8\x8B\xE8\xB0\xB7\xE5\x8C\xBA 1-2-3";
    std::string date = "2024-04-01";
};

// Removes the database file together with its journal and lock files, so each iteration starts
// from an empty file.
void remove_files(const fs::path& file) {
    for (const char* suffix : {"", "-journal", "-lock"}) fs::remove(fs::path(file) += suffix);
}

// A file of this run's own folder, removed with it at the end.
fs::path fresh_file(const char* name) {
    // Static, so one folder is shared by both benchmarks and every iteration, and is created on
    // first use.
    static const testsupport::TempDir folder("bench-db");
    const fs::path file = folder / name;
    remove_files(file);
    return file;
}

void BM_DataLayer(benchmark::State& state) {
    const Texts t;
    // Creating the file and table and tearing the database down happen with timing paused; only
    // the transaction and its inserts are measured.
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = fresh_file("orv-bench-layer.db");
        auto db = std::make_unique<Database>(file, OpenMode::Create);
        db->execute(create_sql);
        state.ResumeTiming();

        // An immediate transaction, matching the raw benchmark's BEGIN IMMEDIATE, so both take the
        // write lock the same way.
        Transaction tx = db->begin(TxMode::Immediate);
        for (std::int64_t i = 1; i <= row_count; ++i) {
            // The braced list binds to the placeholders in order, mixing integers, texts and a
            // real.
            db->execute(insert_sql, {i, i * 10, i % 5000, t.tokui, t.todoke, t.address, t.date, i * 108, i * 8, 0.08});
        }
        tx.commit();

        state.PauseTiming();
        db.reset();
        remove_files(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * row_count);
}

// Both OK and DONE count as success because sqlite3_step reports a finished INSERT as SQLITE_DONE;
// any other code aborts the run.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void BM_RawSqlite(benchmark::State& state) {
    const Texts t;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = fresh_file("orv-bench-raw.db");
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              db);
        check(sqlite3_exec(db, create_sql, nullptr, nullptr, nullptr), db);
        state.ResumeTiming();

        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* stmt = nullptr;
        // Prepared once per iteration inside the timed region, then bound, stepped and reset for
        // each row.
        check(sqlite3_prepare_v2(db, insert_sql, -1, &stmt, nullptr), db);
        for (sqlite3_int64 i = 1; i <= row_count; ++i) {
            sqlite3_bind_int64(stmt, 1, i);
            sqlite3_bind_int64(stmt, 2, i * 10);
            sqlite3_bind_int64(stmt, 3, i % 5000);
            // SQLITE_STATIC skips copying the texts; t outlives the statement, which is finalized
            // before the loop iteration ends.
            sqlite3_bind_text(stmt, 4, t.tokui.data(), static_cast<int>(t.tokui.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 5, t.todoke.data(), static_cast<int>(t.todoke.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 6, t.address.data(), static_cast<int>(t.address.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 7, t.date.data(), static_cast<int>(t.date.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 8, i * 108);
            sqlite3_bind_int64(stmt, 9, i * 8);
            sqlite3_bind_double(stmt, 10, 0.08);
            check(sqlite3_step(stmt), db);
            sqlite3_reset(stmt);
        }
        // Finalized before COMMIT, so no statement is still open when the transaction ends.
        sqlite3_finalize(stmt);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);

        state.PauseTiming();
        sqlite3_close(db);
        remove_files(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * row_count);
}

// Each benchmark runs for at least two seconds and reports in milliseconds.
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DataLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
