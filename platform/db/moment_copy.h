#pragma once
// Several database files copied as they are, as they all were at one
// moment, while other programs go on working with them; no other program
// is held out while a copy is written to its disk.
//
// Each file is copied in ranges: each range is read under a read lock of
// its own, held only while that range is read (through SQLite's own
// handle of the file: closing a descriptor of our own would drop every
// lock this process holds on the file), and the copy is written outside
// it. The file's header (with the change counter SQLite advances at every
// commit) and size are read with each range: a file some program
// committed to while it was being copied is read again, range by range,
// and only the pages that differ from what its copy holds are written
// again (their fingerprints tell). Then one read lock on all the files at
// once, all or none, confirms that none has changed since its copy was
// whole: that is the moment, and a change spanning two of the files (rows
// moved from one to the other) is in both copies or in neither.
//
// A writer that never pauses spoils every pass: after the second, the
// files it changed are read once more under that one lock, their changed
// pages written meanwhile. Others then wait while those files are read
// whole (from the cache, just read) and their pages changed since written:
// a wait that grows with the files, never a whole copy written to a disk.
//
// A file in write-ahead logging (another program turned it so: the mode
// stays in the file) keeps its latest saves in its log until a checkpoint
// carries them into the file, so its own bytes are not what it holds. It
// is copied through SQLite: the moment takes its write lock for an instant,
// through a second connection, and opens a read transaction on it there,
// which sees the file and its log as they are then, and which neither holds
// its writers out nor lets a checkpoint overwrite what it still reads. The
// copy is made from that read transaction after the moment, with SQLite's
// backup a range of pages at a time, in a page cache of a few megabytes on
// each side; it holds every page, so its header marks it as a file of the
// rollback journal, which needs no log beside it. Internal to the data
// layer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/page_prints.h"

namespace platform::db {

class Database;

// The file format write and read versions in a database file's header
// (its bytes 18 and 19): 1 in the rollback journal, 2 in write-ahead logging.
inline constexpr std::size_t Format_Versions_At = 18;
inline constexpr char Rollback_Journal_Version = 1, Write_Ahead_Logging_Version = 2;

struct MomentFile {
    Database* reader = nullptr;        // the file open as a writer opens it
    std::filesystem::path real;        // the file itself
    std::filesystem::path source;      // what a failure to read it names
    int copy = -1;                     // the held descriptor its copy is written through
    std::filesystem::path copy_path;   // the copy, for SQLite to write a logged file's copy into
    std::filesystem::path copy_place;  // what a failure to write the copy names
    std::size_t page_size = 4096;
    // In write-ahead logging: copied through SQLite (`reader`), `write_lock`
    // a second connection to it that takes its write lock at the moment.
    bool logged = false;
    Database* write_lock = nullptr;
    // The copy as written: each page's fingerprint.
    PagePrints prints{4096};
    // The file at the moment: its header, size and identity.
    std::string header;
    std::uintmax_t size = 0, device = 0, inode = 0;
    bool settled = false;  // unchanged through its last pass
};

// Copies every file, reading at most `range` bytes of one under each lock
// (a whole number of pages), a logged one in a page cache of `cache_kb`
// on each side. A failure to read names the source, one to write the copy
// its place; a lock held longer than busy_timeout_ms is a busy DbError.
void copy_the_moment(std::vector<MomentFile>& files, std::size_t range, int cache_kb);

}  // namespace platform::db
