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

// Puts compacted copies of DATA.mdb, OldDATA.mdb and JFTD.mdb into
// `folder`, all three of one moment (a move of slips between DATA.mdb and
// OldDATA.mdb is in both copies or in neither), taken while other terminals
// may go on saving, checked, and put in place together; once they are
// there, the oldest whole backups beyond ten are removed. Each live file
// that nobody else has open is replaced by the same compacted copy (it is
// compacted and checked once for both, and never goes missing); one that
// another terminal has open stays as it is until a later exit. When the
// backup medium is full, the oldest whole backups are removed one at a time
// to make room, as long as two remain. Nothing happens when `folder` is ""
// (no backup folder could be made); when the backup does not run, `folder`
// is removed again if it is empty. A failed copy shows its error: no copy
// is put in place, no old backup is removed, and the folder is removed. A
// failed compaction shows its error and skips the others; the backup
// stands.
void Backup_Compact(const std::string& folder);

// Empties every table of Temp.Mdb whose name begins with "T_" or "W_"
// (exact case) in one transaction, compacts the file, and leaves a checked
// copy of the compacted file as Temp_Folder/Temp.Mdb (one compaction for
// both). A failure shows its
// error and skips the rest.
void Work_Db_Clean();

// Ends the program: the event loop returns and main() returns `status`.
void End_Program(int status);
// The status End_Program was given, nothing while the program runs.
std::optional<int> Program_End_Status();

}  // namespace orvane
