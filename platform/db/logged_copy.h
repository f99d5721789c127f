#pragma once
// A database file in write-ahead logging copied as a read transaction on
// it sees it: the file with the saves its log holds, read through SQLite,
// whose backup copies it a range of pages at a time into the copy. The
// read transaction, begun by the caller at the moment and kept open
// throughout, holds no writer out, and no checkpoint overwrites a page it
// still reads. Internal to the data layer.

#include <cstddef>

#include "platform/db/moment_copy.h"

namespace platform::db {

// `f` (logged, its reader in the read transaction of the moment) copied
// into its copy (`copy_path`, empty), at most `range` bytes of pages a
// step, in a page cache of `cache_kb` on each side; the copy's pages
// fingerprinted as SQLite writes them. The copy holds every page, so its
// header then marks it as a file of the rollback journal: whoever opens it
// looks for no log beside it, nor makes one. A failure to read is a DbError
// naming the source, one to write the copy its place, a lack of memory
// names no file.
void copy_logged(MomentFile& f, std::size_t range, int cache_kb);

}  // namespace platform::db
