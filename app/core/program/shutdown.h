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
// OldDATA.mdb is in both copies or in neither); a save another terminal's
// program was killed in the middle of is rolled back first. Other
// terminals are held out only while the three files are read as they are;
// they go on saving, starting and ending meanwhile. Before anything is
// written the room the backup takes on each disk is known (its working
// copies on the database's disk, the copies on the backup's, one disk
// counted once: in the program's own layout one): where the backup's disk
// lacks it, the oldest whole backups there make room, as few as needed and
// two always kept, and only when that does make room on every disk;
// otherwise nothing is removed and the shop is told which disk lacks how
// many MB. The copies are checked by reading them back, and put in place
// together; then the oldest whole backups beyond ten are removed. Each
// live file that nobody else has open and nobody has written since the
// moment is replaced by a copy of its backup (the exclusive mark is taken
// for that only; the file never goes missing); any other stays as it is
// until a later exit. Nothing happens when `folder`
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
