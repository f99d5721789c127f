#pragma once
// A database that comes from outside (the update server, the support desk)
// is never taken as it is. Its rows are read by the program's own table and
// column names (Received_File), each value as its column keeps it
// (schema/column_value.h: the column's kind, its size, no NUL inside a
// text), and written into a new file made from the program's schema:
// nothing of the sender's (an index, a trigger, a constraint, a column
// more, a declared type, a collation, a table beside the schema) comes
// along, and a file whose rows do not fit is refused, naming the table.
//
// The shop's data keeps what the program relies on: every row with its row
// number (the settings row and the month balances are read in that order),
// the month counters, and the numbers a table hands out itself
// (sqlite_sequence), so that a deleted payment's number is not given again.
// A file of an older installation is copied into the tables that
// installation had and then brought up to date by the start-up's own
// upgrade.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/core/schema/database_files.h"
#include "platform/net/ftp.h"

namespace orvane {

// A copy its disk had no room for: a local failure (ftp_error::Local_File)
// that tells the shop the disk of the copy's folder is full, by the
// folder's name as the other copies tell it, never by the received file's
// name, which is the shop's live file's. It keeps the room that was free
// there when the copy began, all of which the copy took and needed more
// than, for a caller that counts how many bytes are missing.
class Copy_No_Room : public platform::net::FtpError {
public:
    Copy_No_Room(const std::filesystem::path& folder, std::uintmax_t room_taken);
    const std::filesystem::path& folder() const { return folder_; }
    std::uintmax_t room_taken() const { return room_taken_; }

private:
    std::filesystem::path folder_;
    std::uintmax_t room_taken_;
};

// The installation's database file called `name` (in any letter case);
// nothing for another name.
std::optional<schema::DatabaseFile> Own_Database_File(const std::string& name);

// Makes `copy` a new file of `which`'s schema holding the rows of
// `received` and nothing else. `name` is the file as the shop knows it
// ("DATA.mdb", "ZIP.MDB"), named in every refusal. Refused through
// Local_Failure with a Japanese description: a file that is no sound
// database, lacks a table or column of its schema that no upgrade adds,
// holds one that is no table of values (a view, a table without row
// numbers, a computed column), or a value that does not fit its column;
// rows that break a key of the schema; a dictionary without rows or
// without the date of its edition.
// `copy` is not left behind then. A copy its disk has no room for is
// Copy_No_Room. `tell_size`, when given, is told the bytes the copy takes on
// its disk at the most (Own_Copy_Bytes, copy_size.h) once the received file
// is read and before anything is written; what it throws stops the copy.
using Copy_Room = std::function<void(std::uintmax_t bytes)>;
void Copy_Into_Own_Schema(const std::filesystem::path& received, const std::string& name, schema::DatabaseFile which,
                          const std::filesystem::path& copy, const Copy_Room& tell_size = {});

}  // namespace orvane
