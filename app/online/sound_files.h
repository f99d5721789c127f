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
#include <span>
#include <string>
#include <vector>

namespace orvane {

using Unsound = std::optional<std::string>;

// An SQLite database (its header, not merely a file SQLite would accept as
// a new empty database) that passes integrity_check and holds `tables`.
Unsound Database_Problem(const std::filesystem::path& file, std::span<const std::string> tables = {});

// The tables the program reads from the database file called `name` (one
// of its five files, in any letter case); none for another name.
std::vector<std::string> Tables_Read_From(const std::string& name);

// A non-empty ELF executable for the machine this program runs on.
Unsound Program_Problem(const std::filesystem::path& file);

// A compound file whose form the report engine reads.
Unsound Form_Problem(const std::filesystem::path& file);

// The check for a file of the update server by its listed name (programs,
// forms, databases with their tables); nothing for other kinds.
Unsound Update_File_Problem(const std::filesystem::path& file, const std::string& listed_name);

}  // namespace orvane
