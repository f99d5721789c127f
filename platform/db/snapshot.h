#pragma once
// Compacted copies of several database files, all of one moment, taken
// while other terminals go on working with the files; put into a backup
// folder, and, where nobody has a file open, in place of the file itself.
//
// The moment: a read transaction on every file at once (all or none, tried
// every millisecond to get in between a busy writer's commits), held only
// while each file's bytes are read as they are into a plain copy, in this
// process's memory where it has room (memory_copy.h), else into a file. No
// other process can commit to any of the files meanwhile, so a change
// spanning two of them (rows moved from one to the other) is in all the
// copies or in none; a commit of another terminal waits for the bytes to
// be read, and for nothing else. Each plain copy is then compacted (VACUUM
// INTO), in memory too where the plain copies are, else into a file, and
// goes.
//
// The files a snapshot works with, where memory is short, are made beside
// each source, on its disk, or in a work folder given (the backup's
// medium); a source's replacement is made beside it. They are hidden
// copies this process holds (platform/lock/held_copy.h:
// ".DATA.mdb-plain.new<tag>", ".DATA.mdb.new<tag>", and the "-journal"
// SQLite writes beside the second). In a target folder the copies are
// written under a passing name,
// "DATA.mdb.copying<held copy tag>", held as well. A start removes what a
// killed run left and leaves what a running one holds. The room all of it
// takes on each disk is counted before anything is written, and whoever
// asked is told (disk_room.h).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/disk_room.h"
#include "platform/lock/held_file.h"

namespace platform::db {

class CompactedImage;
class MemoryCopy;

class Snapshot {
public:
    struct Options {
        // Where the plain and compacted copies are made: "" beside each
        // source, on its disk.
        std::filesystem::path work_folder;
        // Where put_copies will put the copies, and whether replace_sources
        // will follow: what the room is counted for.
        std::vector<std::filesystem::path> targets;
        bool replacing = false;
        // Told, before anything is written, the room each disk the snapshot
        // writes on needs at the most and has: it may make room, or throw
        // to stop the snapshot with nothing written.
        std::function<void(const std::vector<DiskRoom>&)> room;
        // The memory the plain copies may take; when all do not fit, they
        // are written into the work folder. By default half of what the
        // system has available.
        std::optional<std::uintmax_t> memory;
    };

    // Takes the moment and compacts the plain copies. Each source is opened
    // as a writer opens it, so that a save another program was killed in
    // the middle of (a hot journal) is rolled back first. A failure (a file
    // that is no database, a lock held longer than busy_timeout_ms, no room
    // on a disk) is a DbError naming the file, a failure of a work folder
    // other than the sources' folder naming the source's name there; what
    // Options::room throws is passed on. Nothing is left behind.
    Snapshot(const std::vector<std::filesystem::path>& sources, const Options& options);
    explicit Snapshot(const std::vector<std::filesystem::path>& sources);
    // The copies not put anywhere go.
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The bytes of each compacted copy, in the order of the sources.
    std::vector<std::uintmax_t> sizes() const;

    // Each compacted copy copied to its target (in the order of the
    // sources), written under its passing name with its source's
    // permissions and synced; then read back from its disk and compared,
    // byte for byte, with its compacted copy read back from the work disk,
    // which finds a copy either disk damaged; the compacted copy then goes.
    // Then all are renamed onto their targets together, none when any
    // cannot be (the targets keep what they held), each target folder
    // locked against another snapshot putting copies there: two backups
    // into one folder at once leave the files of one of them, never one
    // file of each. A failure on the targets' side is a DbError naming the
    // target, one on the sources' side names the source.
    void put_copies(const std::vector<std::filesystem::path>& targets);

    struct Replaced {
        std::vector<std::filesystem::path> compacted;  // replaced by their compacted copy
        std::vector<std::filesystem::path> in_use;     // left: another terminal or program has it open
        std::vector<std::filesystem::path> changed;    // left: written since the moment
        // A replacement that failed: it and the sources after it stay as they were.
        std::exception_ptr failure;
    };
    // After put_copies: each source that nobody else has open (its in-use
    // mark is taken exclusively, and SQLite's write lock, so that a program
    // outside this layer cannot begin a change either) and that is the very
    // file of the moment, unchanged since (the same file, size and header,
    // whose change counter SQLite advances at every commit), is replaced by
    // a copy of its target beside it: the bytes its backup got, one file at
    // a time, so that the source's disk holds only one such copy at once.
    // The marks are held for the check and the rename only; one that is
    // taken leaves the file for a later time, and so does a change.
    Replaced replace_sources();

private:
    struct Copy {
        std::filesystem::path source;
        std::filesystem::path real;  // the file itself: renaming over a link would replace the link
        std::filesystem::path work;  // the folder its plain and compacted copies are made in
        // The bytes expected before the moment: the file and its pages in use.
        std::uintmax_t expected_size = 0, expected_used = 0;
        // The file as the moment saw it.
        std::uintmax_t device = 0, inode = 0, size = 0;
        std::string header;
        // The compacted copy, in memory or in the work folder.
        std::unique_ptr<CompactedImage> image;
        std::optional<platform::lock::HeldFile> compacted;
        std::uintmax_t compacted_size = 0;
        Copy();
        Copy(Copy&&) noexcept;
        ~Copy();
    };
    using Readers = std::vector<std::unique_ptr<Database>>;
    Readers open_readers();
    std::vector<DiskRoom> room_needed(bool in_memory) const;
    void take_plain_copies(const Readers& readers, std::vector<std::unique_ptr<MemoryCopy>>& memory,
                           std::vector<platform::lock::HeldFile>& plain);
    void compact(Copy& copy, const std::filesystem::path& plain);
    platform::lock::HeldFile written_copy(const Copy& copy, const std::filesystem::path& target,
                                          std::uint64_t& print) const;
    std::filesystem::path work_place(const Copy& copy) const;
    bool unchanged_since_the_moment(const Copy& copy, Database& writer) const;

    Options options_;
    std::vector<Copy> copies_;
    std::vector<std::filesystem::path> targets_;
};

}  // namespace platform::db
