#pragma once
// What runs of the program cut off by a crash leave beside its files, taken
// away at the next start before any database is opened: super-journals
// ("<file>-mj" and nine hex digits) that no journal refers to any more,
// copies of an unfinished compaction ("<file>-compact" and its
// "-compact-journal"), copies into backup and work folders under a
// passing name ("<file>.copying<tag>", with the "-journal" SQLite writes
// beside one) and the hidden copies a file is written to before it
// replaces another or while it is compacted (".<file>.new<tag>", and the
// "-journal" beside a held one, beside the databases and in the copy
// folders), that nobody writes any more.
//
// The folders may be shared by other computers, some of them perhaps
// cloned from this one's disk (the same machine id). A copy's writer holds
// it from its making to its renaming (platform/lock/held_copy.h; its tag
// ends in "-held"): such a copy goes when nobody holds it, and stays while
// anyone does, whatever its tag says. Copies of older versions, which did
// not hold them, are judged by their process only when the tag says this
// machine and process namespace made them (platform/lock/process_tag.h),
// and one of this machine's id but another boot only once it has not been
// written for a day (Written_Long_Ago); and a hidden copy of a database only
// while this start holds the database's in-use mark exclusively, as
// whoever puts a database in place holds it.
//
// Only names the program itself makes are touched, and but for the hidden
// copies (of any file the program puts in place) only those of its own
// database files. A journal (DATA.mdb-journal) is never removed, nor a
// super-journal any journal still names: SQLite plays them back when the
// file is opened. A database another program has open (its in-use mark
// held) keeps its leftovers, which may be that program's work in progress.
// Each removal, and each leftover kept for a reason, is written to the log.

#include <filesystem>
#include <vector>

namespace orvane {

struct Leftover_Places {
    std::vector<std::filesystem::path> database_files;  // the files whose leftovers are looked for
    std::vector<std::filesystem::path> copy_folders;    // where copies under passing names are made
};

// Whether a copy its writer did not hold has not been written for a day by
// the program's clock (a file that cannot be looked at has not). A copy of
// that kind made in another boot of this machine's id may be a crashed
// run's from before this machine last started, or the work in progress of
// an older version running on a computer cloned from this one's disk: it
// goes only once it is that old.
bool Written_Long_Ago(const std::filesystem::path& copy);

// Removes the leftovers in `places` and returns the files removed.
std::vector<std::filesystem::path> Leftover_Files_Remove(const Leftover_Places& places);

// The same for the program's files, after the unfinished dated backup
// folders (Backup_Folders_Tidy) and the room killed exits claimed
// (backup_room_claim.h): the five databases, the dated backup
// folders under <database folder>/Backup, the Temp folder, and the program
// folder and its report forms, where updated files are put in place; the
// relay send's request file in the JFTD folder (relay_request_file.h); and
// the work folders of print jobs (and of other PDF documents) in the
// system's temporary folder whose programs have ended
// (platform/gdi/pdf_work_files.h).
void Leftover_Files_Remove();

}  // namespace orvane
