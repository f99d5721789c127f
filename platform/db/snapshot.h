#pragma once
// Compacted copies of several database files, all of one moment, taken
// while other terminals go on working with the files; put into a backup
// folder, and, where nobody has a file open, in place of the file itself.
//
// The moment: a read transaction on every file at once (all or none, tried
// every millisecond to get in between a busy writer's commits), held only
// while each file's bytes are copied as they are into a plain copy beside
// it. No other process can commit to any of the files meanwhile, so a
// change spanning two of them (rows moved from one to the other) is in all
// the copies or in none; a commit of another terminal waits for those plain
// copies, and for nothing else. Each plain copy is then compacted (VACUUM
// INTO) into a second file beside its source and goes.
//
// The files beside a source are hidden copies this process holds
// (platform/lock/held_copy.h: ".DATA.mdb-plain.new<tag>",
// ".DATA.mdb.new<tag>", and the "-journal" SQLite writes beside the
// second); in a backup folder the copies are written under a passing name,
// "DATA.mdb.copying<held copy tag>", held as well. A start removes what a
// killed run left and leaves what a running one holds.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/lock/held_file.h"

namespace platform::db {

class Snapshot {
public:
    // Takes the moment and compacts the plain copies. A failure (a file
    // that is no database, a lock held longer than busy_timeout_ms, no room
    // beside a file) is a DbError naming the file; nothing is left behind.
    explicit Snapshot(const std::vector<std::filesystem::path>& sources);
    // The compacted copies not put in place of their sources go.
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The bytes of each compacted copy, in the order of the sources.
    std::vector<std::uintmax_t> sizes() const;

    // Each compacted copy copied to its target (in the order of the
    // sources), written under its passing name with its source's
    // permissions and synced; then each copy is read back from its disk and
    // compared, byte for byte, with its compacted copy read back from the
    // source's disk, which finds a copy either disk damaged. Then all are
    // renamed onto their targets together, none when any cannot be (the
    // targets keep what they held), each target folder locked against
    // another snapshot putting copies there: two backups into one folder
    // at once leave the files of one of them, never one file of each. A
    // failure on the targets' side is a DbError naming the target, one on
    // the sources' side names the source.
    void put_copies(const std::vector<std::filesystem::path>& targets);

    struct Replaced {
        std::vector<std::filesystem::path> compacted;  // replaced by their compacted copy
        std::vector<std::filesystem::path> in_use;     // left: another terminal or program has it open
        std::vector<std::filesystem::path> changed;    // left: written since the moment
        // A replacement that failed: it and the sources after it stay as they were.
        std::exception_ptr failure;
    };
    // Each source that nobody else has open (its in-use mark is taken
    // exclusively, and SQLite's write lock, so that a program outside this
    // layer cannot begin a change either) and that is the very file of the
    // moment, unchanged since (the same file, size and header, whose change
    // counter SQLite advances at every commit), is replaced by its
    // compacted copy: the bytes its backup got. The marks are held for the
    // check and the rename only; one that is taken leaves the file for a
    // later time, and so does a change.
    Replaced replace_sources();

private:
    struct Copy {
        std::filesystem::path source;
        std::filesystem::path real;  // the file itself: renaming over a link would replace the link
        // The file as the moment saw it.
        std::uintmax_t device = 0, inode = 0, size = 0;
        std::string header;
        std::optional<platform::lock::HeldFile> compacted;
    };
    void take_plain_copies(std::vector<platform::lock::HeldFile>& plain);
    void compact(Copy& copy, const std::filesystem::path& plain);
    bool unchanged_since_the_moment(const Copy& copy, Database& writer) const;

    std::vector<Copy> copies_;
};

}  // namespace platform::db
