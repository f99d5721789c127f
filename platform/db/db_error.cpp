#include <sqlite3.h>

#include "platform/db/database.h"

namespace platform::db {

namespace {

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

bool DbError::busy() const { return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED; }

bool DbError::not_a_database() const { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

}  // namespace platform::db
