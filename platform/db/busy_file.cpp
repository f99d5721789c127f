#include "platform/db/busy_file.h"

#include <sqlite3.h>

#include "platform/db/database.h"
#include "platform/db/lock_holder.h"

namespace platform::db::detail {

namespace fs = std::filesystem;

namespace {

// Whether another connection holds `file` so that this one could neither
// write nor, failing that, read. A file that cannot be looked at is taken
// as free.
bool held_by_another(const std::string& file) {
    sqlite3* probe = nullptr;
    bool held = false;
    if (sqlite3_open_v2(file.c_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        const int write = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (write == SQLITE_OK)
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        else if ((write & 0xff) == SQLITE_BUSY)
            held = true;
        else  // a read-only file: only a lock that keeps readers out counts
            held = (sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff) ==
                   SQLITE_BUSY;
    }
    sqlite3_close_v2(probe);
    return held;
}

}  // namespace

std::string key_of(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

std::vector<std::string> files_of(const Database& database) {
    std::vector<std::string> files{key_of(database.file())};
    sqlite3* db = database.handle_for_layer_only();
    for (int i = 2; db && sqlite3_db_name(db, i); ++i)
        if (const char* attached = sqlite3_db_filename(db, sqlite3_db_name(db, i)); attached && *attached)
            files.push_back(key_of(attached));
    return files;
}

fs::path busy_file_of(const Database& database) {
    sqlite3* db = database.handle_for_layer_only();
    if (!db || !sqlite3_db_name(db, 2)) return database.file();
    for (int i = 0; sqlite3_db_name(db, i); ++i) {
        const char* schema = sqlite3_db_name(db, i);
        const char* file = sqlite3_db_filename(db, schema);
        if (i == 1 || !file || !*file) continue;  // the temp schema has no file
        // A file this connection writes can only be kept from it by another
        // program's lock of any kind, a reader's keeping its commit out
        // among them; the kernel names those without touching this
        // connection's own.
        const bool held = sqlite3_txn_state(db, schema) == SQLITE_TXN_WRITE ? lock_holder(file).has_value()
                                                                             : held_by_another(file);
        if (held) return i == 0 ? database.file() : fs::path(file);
    }
    return database.file();
}

}  // namespace platform::db::detail
