#pragma once
// The orderly end of the program: the screens are closed, the shop's
// databases are copied into a new dated backup folder and compacted (when
// the database folder lies inside the program folder), the work database is
// emptied and compacted, and the program ends.

#include <optional>
#include <string>

namespace orvane {

// The shut-down. Every step that fails shows its error in a message box and
// the shut-down goes on; at the end the program's event loop is told to
// return (End_Program). The caller returns at once afterwards.
void App_End();

// Whether the exit compacts the shop's databases and backs them up: only
// when the database folder lies inside the program folder.
bool Backup_Runs();

// Puts a compacted copy of DATA.mdb, OldDATA.mdb and JFTD.mdb into
// `folder`, each one committed state of its file, taken while other
// terminals may go on saving, and checked before it takes the file's name;
// once all three are there, the oldest whole backups beyond ten are removed.
// Then each live file is compacted in place (checked and renamed over it,
// so it never goes missing) unless another terminal has it open, which
// leaves it as it is until a later exit. Nothing happens when `folder` is ""
// (no backup folder could be made); when the backup does not run, `folder`
// is removed again if it is empty. A failed copy shows its error and skips
// the rest: copies done stay, no old backup is removed, and a folder left
// empty is removed. A failed compaction shows its error and skips the
// others; the backup stands.
void Backup_Compact(const std::string& folder);

// Empties every table of Temp.Mdb whose name begins with "T_" or "W_"
// (exact case) in one transaction, compacts the file, and leaves a checked
// copy of the compacted file as Temp_Folder/Temp.Mdb. A failure shows its
// error and skips the rest.
void Work_Db_Clean();

// Ends the program: the event loop returns and main() returns `status`.
void End_Program(int status);
// The status End_Program was given, nothing while the program runs.
std::optional<int> Program_End_Status();

}  // namespace orvane
