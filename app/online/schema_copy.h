#pragma once
// A database that comes from outside (the update server, the support desk)
// is never taken as it is. Its rows are read by the program's own table and
// column names, each value as its column's type keeps it, and written into
// a new file made from the program's schema: nothing of the sender's (an
// index, a trigger, a constraint, a column more) comes along, and a file
// whose rows do not fit is refused, naming the table.

#include <filesystem>
#include <optional>
#include <string>

#include "app/core/schema/database_files.h"
#include "app/online/sound_files.h"

namespace orvane {

// The installation's database file called `name` (in any letter case);
// nothing for another name.
std::optional<schema::DatabaseFile> Own_Database_File(const std::string& name);

// Whether `received` can stand for the file `which`: a sound database
// (Database_Problem) holding every table of its schema with every column
// and the same key, each value of each row fitting its column (a whole
// number or text as the column's type is, no empty key, no NOT NULL column
// empty); a postal dictionary besides has rows and the date of its edition.
// Nothing when it can; else a Japanese description naming the table.
Unsound Received_Database_Problem(const std::filesystem::path& received, schema::DatabaseFile which);

// Makes `copy` a new file of `which`'s schema holding the rows of
// `received` (which must pass Received_Database_Problem) and nothing else,
// the rows the schema ships with included. A file that does not pass, or
// whose rows break a key of the schema, is refused through Local_Failure
// with its description, and `copy` is not left behind.
void Copy_Into_Own_Schema(const std::filesystem::path& received, schema::DatabaseFile which,
                          const std::filesystem::path& copy);

}  // namespace orvane
