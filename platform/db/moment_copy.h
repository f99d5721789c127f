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
// pages written meanwhile. What others wait for then is the reading of
// files just read (from the cache) and the writing of the pages changed
// since, never a whole copy written to a disk. Internal to the data layer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/page_prints.h"

namespace platform::db {

class Database;

struct MomentFile {
    Database* reader = nullptr;        // the file open as a writer opens it
    std::filesystem::path real;        // the file itself
    std::filesystem::path source;      // what a failure to read it names
    int copy = -1;                     // the held descriptor its copy is written through
    std::filesystem::path copy_place;  // what a failure to write the copy names
    std::size_t page_size = 4096;
    // The copy as written: each page's fingerprint.
    PagePrints prints{4096};
    // The file at the moment: its header, size and identity.
    std::string header;
    std::uintmax_t size = 0, device = 0, inode = 0;
    bool settled = false;  // unchanged through its last pass
};

// Copies every file, reading at most `range` bytes of one under each lock
// (a whole number of pages). A failure to read names the source, one to
// write the copy its place; a lock held longer than busy_timeout_ms is a
// busy DbError.
void copy_the_moment(std::vector<MomentFile>& files, std::size_t range);

}  // namespace platform::db
