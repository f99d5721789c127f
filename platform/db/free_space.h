#pragma once
// What compacting a database file would free, estimated from its pages
// before anything is copied, so that the room the copies take is known
// beforehand: its free pages (the header's count), and in each page of a
// table or an index the room beyond what the page would keep were it
// packed full of cells of the size its own cells have (compacting writes
// the cells again, in order, each page as full as whole cells make it: a
// page of three 1 KB rows has a quarter of itself free and keeps it). A
// file whose rows were deleted here and there, or saved in no order, has
// few free pages but much room inside its pages. Overflow pages are not
// looked into; a free page that still holds what it held (SQLite zeroes
// them only when told to) counts twice. A large file is read in pieces
// spread over it, through SQLite's own handle of the file and without a
// lock: a page a writer changes meanwhile only makes the estimate a little
// wrong. Internal to the data layer.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::db {

// The bytes compacting `file` (`size` bytes, of pages of `page_size`)
// would free, `free_pages` of its pages free. `buffer` is where pieces are
// read into (its size is that of a piece). A failure to read is a DbError
// naming `for_errors`.
std::uintmax_t compaction_gain(sqlite3_file* file, std::uintmax_t size, std::size_t page_size,
                               std::uintmax_t free_pages, std::vector<char>& buffer,
                               const std::filesystem::path& for_errors);

}  // namespace platform::db
