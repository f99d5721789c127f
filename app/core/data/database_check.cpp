#include "app/core/data/database_check.h"

#include <exception>
#include <filesystem>

#include "app/core/messages/error_description.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Database;
using platform::db::DbError;

namespace {

// SQLite takes an empty file for a new, empty database; for the program it
// is a file whose contents are lost.
bool is_empty_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

// Missing or something else than a file; a lookup that fails for another
// reason (a folder that may not be read) says nothing about the file.
bool is_no_file(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    return !ec && !fs::is_regular_file(status);
}

void prove_writable(Database& db) {
    try {
        auto rolled_back = db.begin(platform::db::TxMode::Immediate);
        const std::optional<platform::db::Value> version = db.scalar("PRAGMA user_version");
        const std::int64_t* number = version ? std::get_if<std::int64_t>(&*version) : nullptr;
        db.execute("PRAGMA user_version = " + std::to_string(number ? *number : 0));
    } catch (const DbError& e) {
        throw DbError("the database file cannot be written: " + e.message(), e.file(), {}, e.code());
    }
}

}  // namespace

std::optional<Open_Failure> Check_Database_File(const std::string& path) {
    if (is_empty_file(path)) {
        platform::log::write("startup", "the file is empty, not a database: " + path);
        // Named as every other database failure is: the file, not its folder.
        return Open_Failure{Db_Error_Description(platform::db::DbErrorKind::NotADatabase) + "（" +
                                fs::path(path).filename().string() + "）",
                            true};
    }
    try {
        Database db(path);
        prove_writable(db);
        return std::nullopt;
    } catch (const DbError& e) {
        return Open_Failure{Error_Description(e, "startup"), e.not_a_database() || is_no_file(path)};
    } catch (const std::exception& e) {
        return Open_Failure{Error_Description(e, "startup"), false};
    }
}

}  // namespace orvane
