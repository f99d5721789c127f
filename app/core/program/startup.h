#pragma once
// The start of the program: one instance only, the database connection, the
// test open of the two files every screen needs, the schema upgrade, the
// settings, the version check, then the frame with its menu bar and the
// sales-slip entry screen.

#include <optional>

namespace orvane {

// Runs the start-up; the QApplication must exist. Returns nothing when the
// program is up (the caller runs the event loop), or the exit status when
// the program ended during the start-up: 0 after a refusal the rules ask
// for (a second instance, no database chosen), 1 after an error (a database
// that cannot be opened, a failed upgrade or settings load). A database
// that cannot be opened or upgraded is reported as "緊急ｴﾗｰ!!"; DbPath is
// reset only when the shop's DATA.mdb is no database at all.
std::optional<int> Main();

// Resolves the database folder (registry value DbPath, <program folder>/
// DataBase, the program folder, or the user's choice) and the work-database
// folder, sets the path globals, creates the working folders JFTD, Temp and
// Folivra/Data when missing. False when the user chose no database: the
// program has to end. Any other failure ends the program through the
// fatal-error report ("DB_Connect").
bool DB_Connect();

// How often a database folder whose lookup fails (an unreadable or detached
// folder) is looked up again from the registry before the user is asked.
inline constexpr int Db_Folder_Lookups = 3;

// The program's log file in the program folder.
inline constexpr const char* Log_File_Name = "Orvane.log";

}  // namespace orvane
