/*
 * Compacts a plain database copy into another file by running VACUUM INTO on a read-only
 * connection opened through the prints VFS. Meanwhile a PrintsAsWritten scope records each page's
 * fingerprint into the caller's PagePrints as SQLite writes it. Every SQLite failure goes through
 * fail, which throws a DbError naming the file the error points to. When the copy was not written
 * in whole pages, the fingerprints are taken again from the finished file.
 */
#include "platform/db/compacted_copy.h"

#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/prints_as_written.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// The failure of `rc` on `db`, as the caller is to tell it.
[[noreturn]] void fail(sqlite3* db, int rc, const fs::path& source, const fs::path& place) {
    const int code = rc & 0xff;
    const std::string message =
        std::string("cannot compact the copy: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const bool not_a_database = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    // Out of memory names no file, bytes that are not a database name source, and every other
    // failure names place.
    throw DbError(message, code == SQLITE_NOMEM ? fs::path() : not_a_database ? source : place, "VACUUM INTO", code);
}

}  // namespace

void compact_copy(const fs::path& plain, const fs::path& into, PagePrints& prints, int cache_kb, const fs::path& source,
                  const fs::path& place) {
    PrintsAsWritten recording(prints);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, prints_vfs_name());
    // Owned before rc is checked, so a handle returned alongside a failed open is still closed.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> closing(db, &sqlite3_close_v2);
    if (rc != SQLITE_OK) fail(db, rc, source, place);
    // Synced by the caller, once, with the permissions set.
    const std::string settings = "PRAGMA synchronous = OFF; PRAGMA cache_size = -" + std::to_string(cache_kb) + ";";
    // A negative cache_size counts KiB rather than pages: a cache_kb of 2048 becomes -2048, about
    // 2 MiB.
    if ((rc = sqlite3_exec(db, settings.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) fail(db, rc, source, place);
    sqlite3_stmt* vacuum = nullptr;
    rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finishing(vacuum, &sqlite3_finalize);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(vacuum, 1, into.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(vacuum) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    if (rc != SQLITE_OK) fail(db, rc, source, place);
    if (!recording.whole()) {
        platform::log::write("db", "the compacted copy " + into.string() +
                                       " was not written in whole pages: its pages are fingerprinted as cached");
        prints_from_cache(into, prints, place);
    }
}

}  // namespace platform::db
