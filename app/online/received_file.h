#pragma once
// A database file received from outside (the update server, the support
// desk), read alone and only read: what SQLite would find beside it (a
// journal or a write-ahead log another file left under that name) is
// removed first, so that nothing but the received bytes is read, and what
// reading it leaves beside it goes afterwards.
//
// It stands for a file of the program's schema only through the tables and
// columns of that schema: each an ordinary table with row numbers, each
// column a column of stored values. It may lack only what the start-up
// upgrade adds to a file of an older installation. Whatever else it holds
// is never read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/core/schema/table_definition.h"
#include "platform/db/database.h"

namespace orvane {

// A received file that cannot stand for the program's file: what the shop
// is told, in Japanese, naming the file as the shop knows it.
struct Received_Refusal {
    std::string description;
};

// A table of the program's schema as the received file holds it.
struct Received_Table {
    const schema::Table* table = nullptr;
    bool present = false;                        // false: a table the upgrade creates
    std::vector<const schema::Column*> columns;  // those it holds, in the schema's order
    std::string row_number;                      // the name its row numbers are read by
};

class Received_File {
public:
    // Opens `file`, known to the shop as `name` ("DATA.mdb", "ZIP.MDB"):
    // Received_Refusal when it is no SQLite database or a damaged one.
    Received_File(const std::filesystem::path& file, std::string name);
    ~Received_File();
    Received_File(const Received_File&) = delete;
    Received_File& operator=(const Received_File&) = delete;

    const std::string& name() const { return name_; }
    platform::db::Database& db() { return *db_; }

    // Every table of `which`'s schema as the file holds it; Received_Refusal
    // when one is missing or unreadable as the program's table (a view, a
    // table without row numbers, a column computed from others, a column
    // missing that no upgrade adds), and for the archive (OldDATA.mdb) when
    // the file holds a table the program keeps in another of its files and
    // not in the archive: it is then no archive (a DATA.mdb returned in its
    // place). A table the program does not know is left unread in either.
    std::vector<Received_Table> layout(schema::DatabaseFile which);

    // The last number the table handed out by itself (its row in SQLite's
    // sqlite_sequence, digits in text read as the number); nothing when the
    // file keeps none or none above 0; Received_Refusal when the value is no
    // number, which would leave the numbers already given unknown.
    std::optional<std::int64_t> last_number_of(std::string_view table);

private:
    std::filesystem::path file_;
    std::string name_;
    std::optional<platform::db::Database> db_;
};

// What SQLite keeps beside a database file while it reads or writes it:
// its journal, write-ahead log and its index, and the in-use mark.
std::vector<std::filesystem::path> Database_Sidecars(const std::filesystem::path& file);

// Deletes `file` and its sidecars when present; a failure is only logged.
void Remove_With_Sidecars(const std::filesystem::path& file);

}  // namespace orvane
