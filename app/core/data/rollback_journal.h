#pragma once
// The shop's database files back in the journal the program works in. A
// file another program turned to write-ahead logging (a database browser,
// a support person's sqlite3: the mode stays in the file, and every
// terminal then works in it) keeps its latest saves in a log beside it:
// the backups read it through SQLite, but its live file is not compacted
// while it is so. At the start each such file is turned back to the
// rollback journal where nobody else has it open (SQLite carries the log
// into the file first, and refuses at once while another connection has
// the file open). What was done, and what was left and why, goes to the
// program's log; nothing is shown.

#include <string>
#include <vector>

namespace orvane {

// `files` that are in write-ahead logging turned back to the rollback
// journal where nobody else has them open; a missing file is passed over.
void Rollback_Journal_Restore(const std::vector<std::string>& files);

}  // namespace orvane
