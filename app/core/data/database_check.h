#pragma once
// The test open at start-up: whether a database file can be used for the
// run, read and written, found out without changing the file.

#include <optional>
#include <string>

namespace orvane {

struct Open_Failure {
    std::string text;     // the error's description, naming the file
    bool not_a_database;  // missing, empty, no database or damaged; not merely busy, locked or unwritable
};

// Opens the database file at `path` for writing and proves that it can be
// written (a change made and rolled back: SQLite writes its journal beside
// the file, so a folder that may not be written fails here too). Nothing
// when the file can be used.
std::optional<Open_Failure> Check_Database_File(const std::string& path);

}  // namespace orvane
