#pragma once
// Whether a fetched file can take the place of the installed one: the live
// update and the updater shell ask here before anything is replaced, so a
// file cut short, an error page saved under the file's name or an empty
// file never overwrites a working program, form or database.
//
// Each check answers nothing for a sound file, else a Japanese description
// that names the file and says what is wrong with it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/schema/table_definition.h"

namespace orvane {

using Unsound = std::optional<std::string>;

// What a database file must hold: each of `tables` by name and, with
// `columns`, every column the table's description gives (by name, in any
// order, others beside them allowed) and the same primary key.
struct Database_Shape {
    std::vector<const schema::Table*> tables;
    bool columns = false;
};

// Whether `file` begins with SQLite's header: SQLite takes an empty file
// for a new database, a download is only a database when it says so itself.
bool Has_Sqlite_Header(const std::filesystem::path& file);

// "a、b、c": names in a description.
std::string Names_Listed(const std::vector<std::string>& names);

// An SQLite database (its header, not merely a file SQLite would accept as
// a new empty database) that passes integrity_check and has `shape`.
Unsound Database_Problem(const std::filesystem::path& file, const Database_Shape& shape = {});

// The shape of the database file called `name` (one of its five files, in
// any letter case): its tables; for the postal dictionary and the relay
// directory their columns and keys too, as no start-up adds a column to
// those (DATA.mdb, OldDATA.mdb and Temp.Mdb of an older edition get theirs
// at the next start). Nothing for another name.
Database_Shape Shape_Of(const std::string& name);

// A non-empty ELF executable for the machine this program runs on.
Unsound Program_Problem(const std::filesystem::path& file);

// A compound file whose form the report engine reads.
Unsound Form_Problem(const std::filesystem::path& file);

// The check for a file of the update server by its listed name (programs,
// forms, databases with their shape); nothing for other kinds.
Unsound Update_File_Problem(const std::filesystem::path& file, const std::string& listed_name);

}  // namespace orvane
