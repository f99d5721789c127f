/*
 * Finds the SQLite connection's own file object for its main database and reads bytes through that
 * object's method table. Any failure becomes a DbError that names a file.
 */
#include "platform/db/sqlite_file.h"

namespace platform::db {

sqlite3_file* sqlite_file_of(Database& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle_for_layer_only(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw DbError("cannot read the database file as it is", db.file());
    return file;
}

void read_exactly(sqlite3_file* file, char* into, std::size_t bytes, std::uintmax_t at,
                  const std::filesystem::path& for_errors) {
    const int rc = file->pMethods->xRead(file, into, static_cast<int>(bytes), static_cast<sqlite3_int64>(at));
    // A short read also returns a code other than SQLITE_OK, so getting fewer bytes than asked for
    // throws too. Masking with 0xff keeps only the primary result code.
    if (rc != SQLITE_OK) throw DbError("cannot read the database file", for_errors, {}, rc & 0xff);
}

}  // namespace platform::db
