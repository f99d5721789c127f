/*
 * Builds the text of a DbError from its message, file and statement while keeping each part apart
 * for callers, and sorts SQLite's primary result code into the few kinds callers act on.
 */
#include <sqlite3.h>

#include "platform/db/database.h"

namespace platform::db {

namespace {

// Example: "disk full" with file /a.db and statement S gives "disk full (file: /a.db; statement:
// S)"; with only S it gives "disk full (statement: S)"; with neither it gives the message alone.
std::string compose(const std::string& message, const std::filesystem::path& file, const std::string& statement) {
    std::string text = message;
    if (!file.empty()) text += " (file: " + file.string();
    if (!statement.empty()) text += (file.empty() ? " (statement: " : "; statement: ") + statement;
    if (!file.empty() || !statement.empty()) text += ")";
    return text;
}

}  // namespace

DbError::DbError(std::string message, std::filesystem::path file, std::string statement, int code)
    : std::runtime_error(compose(message, file, statement)),
      message_(std::move(message)),
      file_(std::move(file)),
      statement_(std::move(statement)),
      code_(code) {}

// The cases compare whole values, so code_ must be a primary code; zero and any unlisted code give
// Other.
DbErrorKind DbError::kind() const {
    switch (code_) {
    case SQLITE_BUSY:
    // Both codes mean a lock held elsewhere, so both count as Busy.
    case SQLITE_LOCKED: return DbErrorKind::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM: return DbErrorKind::ReadOnly;
    case SQLITE_FULL: return DbErrorKind::Full;
    case SQLITE_NOTADB: return DbErrorKind::NotADatabase;
    case SQLITE_CORRUPT: return DbErrorKind::Corrupt;
    case SQLITE_CANTOPEN: return DbErrorKind::CannotOpen;
    case SQLITE_IOERR: return DbErrorKind::Io;
    case SQLITE_CONSTRAINT: return DbErrorKind::Constraint;
    case SQLITE_NOMEM: return DbErrorKind::NoMemory;
    default: return DbErrorKind::Other;
    }
}

bool DbError::busy() const { return kind() == DbErrorKind::Busy; }

// A damaged file counts as no database too.
bool DbError::not_a_database() const { return kind() == DbErrorKind::NotADatabase || kind() == DbErrorKind::Corrupt; }

}  // namespace platform::db
