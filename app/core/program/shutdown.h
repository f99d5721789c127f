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
// OldDATA.mdb is in both copies or in neither). Other terminals are held
// out only while the three files are copied as they are; they go on saving,
// starting and ending meanwhile. Before anything is written into `folder`
// the room the copies take is known: where the medium lacks it, the oldest
// whole backups make room, as few as needed and two always kept, and only
// when that does make room; otherwise nothing is removed and the shop is
// told how much room is missing. The copies are checked by reading them
// back, and put in place together; then the oldest whole backups beyond
// ten are removed. Each live file that nobody else has open and nobody has
// written since the moment is replaced by the same compacted copy (the
// exclusive mark is taken for that only; the file never goes missing); any
// other stays as it is until a later exit. Nothing happens when `folder`
// is "" (no backup folder could be made); when the backup does not run,
// `folder` is removed again if it is empty. A failed backup shows its
// error (one of the backup medium names the medium): no copy is put in
// place, no old backup is removed, the live files are as they were, and
// the folder is removed. A failed replacement shows its error and skips
// the others; the backup stands.
void Backup_Compact(const std::string& folder);

// Empties every table of Temp.Mdb whose name begins with "T_" or "W_"
// (exact case) in one transaction, compacts the file, and leaves a checked
// copy of the compacted file as Temp_Folder/Temp.Mdb (one compaction for
// both). A failure shows its error and skips the rest.
void Work_Db_Clean();

// Ends the program: the event loop returns and main() returns `status`.
void End_Program(int status);
// The status End_Program was given, nothing while the program runs.
std::optional<int> Program_End_Status();

}  // namespace orvane
