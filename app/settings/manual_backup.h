#pragma once
// The manual backup: compacted copies of DATA.mdb and OldDATA.mdb in a dated
// folder under a folder the user chooses (a mounted medium, where a drive
// letter would be chosen on other systems): "<chosen>/Orvane/yyyymmdd".
// One folder per day; a later backup of the day replaces its two files.
// Nothing else is copied, and the exit backups are not touched.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// "<chosen>/Orvane/yyyymmdd" for the day (no trailing separator).
std::string Manual_Backup_Folder(const std::string& chosen, const Date& day);

// Makes "<chosen>/Orvane" and the dated folder where missing (never the
// chosen folder itself: a medium that is not mounted is an error, not a new
// folder) and writes the two copies, DATA.mdb first. The copies are made
// and compacted on the medium: the database's disk needs no room. A medium
// without the room they take is told, with the MB missing, before anything
// is written onto it. Each copy is written under a passing name, checked
// and then renamed into place, so the folder never holds a half-written
// copy under a database's name; an earlier copy stays until a whole new
// one replaces it. A failure throws with the file system's or database
// engine's own text; what was done before it stays.
void Manual_Backup(const std::string& chosen, const Date& day);

}  // namespace orvane
