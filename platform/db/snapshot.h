#pragma once
// Copies of several database files, all of one moment, taken while other
// terminals go on working with the files, compacted where that frees
// enough; put into a backup folder, and, where nobody has a file open, a
// compacted copy in place of the file itself.
//
// Whether compacting a file frees enough to be done (an eighth of it, in
// free pages and room inside its pages: rows deleted here and there or
// saved in no order) is weighed from its pages first (free_space.h), so
// that the room the copies take is known before anything is written. The
// moment (moment_copy.h): each file copied as it is in ranges, each read
// under a read lock of its own and written to the copy outside it, what
// changed meanwhile read again; then one read lock on all the files at
// once confirms the copies are the files of one moment. Others wait for a
// range to be read (or, while they go on saving through every pass, for a
// whole file read under the last lock), never for a copy to be written to
// its disk. A file another program turned to write-ahead logging is read
// through SQLite, as one read transaction opened at the moment sees the
// file with its log, and holds nobody out. The copy of a file worth
// compacting is then compacted (VACUUM INTO) into a file
// beside it and the plain copy goes; any other's plain copy is the copy,
// page for page the file, which compacting would shrink by too little to
// pay for the time. The memory all of it takes is a window of a few
// megabytes, whatever the size of the files (memory_room.h: less than the
// smallest window is a failure of its own), beside the fingerprints of the
// copies' pages (page_prints.h).
//
// The copies are made in their targets' folders when the targets are
// given, else beside each source or in a work folder given, and put in
// place by put_copies. They are hidden or passing copies this process
// holds (platform/lock/held_copy.h: "DATA.mdb.copying<held copy tag>" for
// a plain copy made for its target, ".DATA.mdb-plain.new<tag>" for one
// made elsewhere, ".DATA.mdb.new<tag>" for a compacted copy, and a
// source's replacement beside it): a start removes what a killed run left
// and leaves what a running one holds. The room all of it takes on each
// disk is counted before anything is written, and whoever asked is told
// (disk_room.h).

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
#include "platform/db/moment_copy.h"
#include "platform/lock/held_file.h"

namespace platform::db {

class Snapshot {
public:
    struct Options {
        // Where the copies are made when no targets are given: "" beside
        // each source, on its disk.
        std::filesystem::path work_folder;
        // Where put_copies will put the copies (they are made in these
        // folders then), and whether replace_sources will follow: what the
        // room is counted for.
        std::vector<std::filesystem::path> targets;
        bool replacing = false;
        // Told, before anything is written, the room each disk the snapshot
        // writes on needs at the most and has: it may make room, or throw
        // to stop the snapshot with nothing written.
        std::function<void(const std::vector<DiskRoom>&)> room;
        // The bytes a compacted copy of the source of that index takes at
        // the most, where the caller can tell (0: it cannot): the compacted
        // copy is then counted at the least of this and the pages its
        // source uses, while it is made and after, so that `room` is told
        // what it takes (a file whose rows were deleted here and there
        // uses nearly all its pages, and compacts to much less).
        std::function<std::uintmax_t(std::size_t source)> compacted_bytes;
        // The memory the snapshot may take: by default what this process
        // may (memory_room.h). It takes half of it at the most; less than
        // its smallest window is a DbError of kind NoMemory, before
        // anything is written.
        std::optional<std::uintmax_t> memory;
    };

    // Takes the moment and compacts the copies worth it. Each source is
    // opened as a writer opens it, so that a save another program was
    // killed in the middle of (a hot journal) is rolled back first; one
    // that cannot be, its folder not to be written, is a read-only DbError.
    // A failure (a file that is no database, a lock held longer than
    // busy_timeout_ms, no room on a disk, too little memory) is a DbError
    // naming the file, a failure of the disk the copies are made on naming
    // the source's name there (in a backup folder, the copy the backup
    // lacks); what Options::room throws is passed on. Nothing is left
    // behind.
    Snapshot(const std::vector<std::filesystem::path>& sources, const Options& options);
    explicit Snapshot(const std::vector<std::filesystem::path>& sources);
    // The copies not put anywhere go.
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The bytes of each copy, in the order of the sources.
    std::vector<std::uintmax_t> sizes() const;

    // Each copy put on its target (in the order of the sources): copied
    // there under its passing name with its source's permissions when it
    // was made elsewhere, its copy made elsewhere then going; read back
    // from the target's disk and compared, page by page, with the
    // fingerprints of what was written, which finds a copy its disk
    // damaged. Then all are renamed onto their targets together, none when
    // any cannot be (the targets keep what they held), each target folder
    // locked against another snapshot putting copies there: two backups
    // into one folder at once leave the files of one of them, never one
    // file of each. A failure on the targets' side is a DbError naming the
    // target, one on the sources' side names the source.
    void put_copies(const std::vector<std::filesystem::path>& targets);

    struct Replaced {
        std::vector<std::filesystem::path> compacted;        // replaced by their compacted copy
        std::vector<std::filesystem::path> compact_already;  // left: compacting would free too little
        std::vector<std::filesystem::path> read_only;        // left: nobody may write it
        std::vector<std::filesystem::path> in_use;           // left: another terminal or program has it open
        std::vector<std::filesystem::path> changed;          // left: written since the moment
        std::vector<std::filesystem::path> logged;           // left: it keeps saves in a write-ahead log beside it
        // A replacement that failed: it and the sources after it stay as they were.
        std::exception_ptr failure;
    };
    // After put_copies: each source whose copy was compacted, that may be
    // written, that nobody else has open (its in-use mark is taken
    // exclusively, and SQLite's write lock, so that a program outside this
    // layer cannot begin a change either) and that is the very file of the
    // moment, unchanged since (the same file, size and header, whose change
    // counter SQLite advances at every commit), is replaced by a copy of
    // its target beside it: the bytes its backup got, one file at a time,
    // so that the source's disk holds only one such copy at once. The marks
    // are held for the check and the rename only; one that is taken leaves
    // the file for a later time, and so does a change. A file in
    // write-ahead logging stays: its log would be read with the file put
    // in its place.
    Replaced replace_sources();

private:
    struct Copy {
        std::filesystem::path source;
        std::filesystem::path real;    // the file itself: renaming over a link would replace the link
        std::filesystem::path folder;  // where its copy is made
        std::filesystem::path target;  // the target it is made for, if any
        // The bytes expected before the moment: the file and its pages in
        // use; and whether compacting it frees enough to be done.
        std::uintmax_t expected_size = 0, expected_used = 0;
        bool worth_compacting = false;
        // The file as the moment saw it, and its copy's pages.
        MomentFile moment;
        // The copy: plain, or compacted; and what put_copies wrote.
        std::optional<platform::lock::HeldFile> made;
        bool compacted = false;
        Copy();
        Copy(Copy&&) noexcept;
        ~Copy();
    };
    struct Window {
        std::size_t range = 0;  // the bytes read under one lock
        int cache_kb = 0;       // SQLite's page cache while compacting, of each file
    };
    using Readers = std::vector<std::unique_ptr<Database>>;
    Readers open_readers();
    Window window() const;
    void weigh_compaction(const Readers& readers, const Window& window);
    std::vector<DiskRoom> room_needed() const;
    std::uintmax_t compacted_at_most(std::size_t copy) const;
    void take_the_moment(const Readers& readers, const Window& window);
    void compact(Copy& copy, const Window& window);
    void finish(Copy& copy) const;
    std::filesystem::path place_of(const Copy& copy) const;
    bool unchanged_since_the_moment(const Copy& copy, Database& writer) const;

    Options options_;
    std::vector<Copy> copies_;
    std::vector<std::filesystem::path> targets_;
};

}  // namespace platform::db
