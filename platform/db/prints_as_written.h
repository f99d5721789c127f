#pragma once
// The page fingerprints of a database file SQLite writes, taken from the
// very bytes it hands the file system, page by page as it writes them: so
// that the file, read back from its disk, is compared with what was
// written, not with what the disk gives back a second time (a copy read
// back through the cache only compares the disk with itself once the
// cache has let the pages go, as it soon does under a memory limit).
//
// A VFS of SQLite's over the default one (prints_vfs_name()) does it: a
// connection opened through it passes it on to the files it attaches, as
// VACUUM INTO attaches the file it writes. Internal to the data layer.

#include <filesystem>

#include "platform/db/page_prints.h"

namespace platform::db {

// The name of the VFS, registered at the first call.
const char* prints_vfs_name();

// While this lives, the next database file that a connection of this
// thread opens for writing through that VFS has each page written
// fingerprinted into `into` (whose page size is the file's), and its
// truncations followed.
class PrintsAsWritten {
public:
    explicit PrintsAsWritten(PagePrints& into);
    ~PrintsAsWritten();
    PrintsAsWritten(const PrintsAsWritten&) = delete;
    PrintsAsWritten& operator=(const PrintsAsWritten&) = delete;

    // Whether a file was opened and every write to it was of whole pages
    // of that size: only then do the prints hold all it was written.
    bool whole() const;

    struct Record {
        PagePrints* prints = nullptr;
        bool opened = false;
        bool whole = true;
    };

private:
    Record record_;
    Record* before_;
};

// The prints of `file` taken from its pages as they are in the cache now:
// what a file system that made SQLite write other than whole pages leaves
// to compare with. A failure to read is a DbError naming `place`.
void prints_from_cache(const std::filesystem::path& file, PagePrints& prints, const std::filesystem::path& place);

}  // namespace platform::db
