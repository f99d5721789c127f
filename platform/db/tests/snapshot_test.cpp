// Snapshots: compacted copies of one moment, taken while other processes
// work on the files, put in place whole and as written, and put in place of
// a source only when nobody uses it and nobody wrote it since.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/db/database.h"
#include "platform/db/lock_holder.h"
#include "platform/db/snapshot.h"
#include "test_support.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/process_namespace.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using dbtest::probe_path;
using dbtest::sqlite_cli;
using testsupport::TempDir;
namespace fs = std::filesystem;

// What the file holds, as the independent reader sees it.
std::string fingerprint(const fs::path& file) {
    return sqlite_cli(file, "SELECT count(*), sum(ID), sum(length(V)), hex(min(V)), hex(max(V)) FROM T;");
}

// A file with `rows` rows of `size` random bytes, every other row deleted.
void make_holey_file(const fs::path& file, int rows, int size) {
    sqlite_cli(file,
               "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);"
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                   std::to_string(rows) + ") INSERT INTO T SELECT x, randomblob(" + std::to_string(size) +
                   ") FROM c;"
                   "CREATE INDEX T_V ON T (substr(V, 1, 8));"
                   "DELETE FROM T WHERE ID % 2 = 0;");
}

// The names in a folder but the in-use marks: what a snapshot may leave.
std::vector<std::string> files_in(const TempDir& dir) {
    std::vector<std::string> names;
    for (const std::string& name : dir.listing())
        if (!name.ends_with("-lock")) names.push_back(name);
    return names;
}

// One byte in the middle of `file` turned over, on its disk.
bool flip_middle_byte(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t middle = static_cast<off_t>(fs::file_size(file) / 2);
    char byte = 0;
    bool flipped = ::pread(fd, &byte, 1, middle) == 1;
    byte = static_cast<char>(~byte);
    flipped = flipped && ::pwrite(fd, &byte, 1, middle) == 1 && ::fsync(fd) == 0;
    ::close(fd);
    return flipped;
}

// The system call a traced process stands at: its number and first four
// arguments, as /proc tells them; nothing while it runs or when /proc
// cannot say.
struct Syscall {
    long number = -1;
    unsigned long long arguments[4] = {};
};
std::optional<Syscall> syscall_of(pid_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/syscall");
    Syscall call;
    if (!(in >> call.number)) return std::nullopt;
    for (unsigned long long& argument : call.arguments)
        if (!(in >> std::hex >> argument)) return std::nullopt;
    return call;
}

// Made in the copy's folder, beside the source or in a work folder: the
// same compacted copy, and nothing left behind.
TEST(Snapshot, PutsACompactedCopyElsewhereAndOnlyReadsTheSource) {
    struct Case {
        const char* name;
        bool target_known;  // the copy made in its target's folder
        bool work_beside_the_copy;
    };
    const Case cases[] = {{"in the copy's folder", true, false},
                          {"beside the source", false, false},
                          {"in a work folder beside the copy", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, elsewhere;
        const fs::path file = dir / "DATA.mdb", copy = elsewhere / "DATA.mdb";
        make_holey_file(file, 2000, 1000);
        const std::string bytes = testsupport::read_file(file);
        std::ofstream(copy, std::ios::binary) << "an older copy";
        Snapshot::Options options;
        if (c.target_known) options.targets = {copy};
        if (c.work_beside_the_copy) options.work_folder = elsewhere.path();
        {
            Database in_use(file);  // the shop may be working meanwhile
            Snapshot snapshot({file}, options);
            EXPECT_LT(snapshot.sizes().at(0), bytes.size() * 2 / 3);
            EXPECT_THROW(snapshot.put_copies({dir / "." / "DATA.mdb"}), DbError) << "never over its own source";
            snapshot.put_copies({copy});
        }
        EXPECT_EQ(testsupport::read_file(file), bytes);
        EXPECT_EQ(fingerprint(copy), fingerprint(file));
        EXPECT_EQ(sqlite_cli(copy, "PRAGMA integrity_check"), "ok\n");
        EXPECT_LT(fs::file_size(copy), bytes.size() * 2 / 3);
        EXPECT_EQ(elsewhere.listing(), std::vector<std::string>{"DATA.mdb"});
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"DATA.mdb"}) << "nothing left beside the source";
    }
}

// A file whose rows are packed in its pages (saved in order, nothing
// deleted) has nothing worth compacting: its copy is the file as it is,
// page for page, and the file is not replaced. One with a few rows deleted
// here and there is no different; one with a third of its rows gone is
// compacted.
TEST(Snapshot, OnlyACopyThatCompactingShrinksEnoughIsCompacted) {
    struct Case {
        const char* name;
        const char* deleted;  // which rows go
        bool compacted;
    };
    const Case cases[] = {{"nothing deleted", "0", false},
                          {"one row in twenty deleted", "ID % 20 = 0", false},
                          {"a third of the rows deleted", "ID % 3 = 0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, elsewhere;
        const fs::path file = dir / "DATA.mdb", copy = elsewhere / "DATA.mdb";
        sqlite_cli(file,
                   "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);"
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000)"
                   " INSERT INTO T SELECT x, randomblob(1000) FROM c;"
                   "DELETE FROM T WHERE " +
                       std::string(c.deleted) + ";");
        const std::string bytes = testsupport::read_file(file), rows = fingerprint(file);
        Snapshot::Options options;
        options.targets = {copy};
        options.replacing = true;
        Snapshot::Replaced done;
        {
            Snapshot snapshot({file}, options);
            snapshot.put_copies({copy});
            done = snapshot.replace_sources();
        }
        EXPECT_EQ(fingerprint(copy), rows);
        EXPECT_EQ(sqlite_cli(copy, "PRAGMA integrity_check"), "ok\n");
        if (c.compacted) {
            EXPECT_EQ(done.compacted, std::vector<fs::path>{file});
            EXPECT_LT(fs::file_size(copy), bytes.size() * 3 / 4);
            EXPECT_EQ(testsupport::read_file(file), testsupport::read_file(copy));
        } else {
            EXPECT_EQ(done.compact_already, std::vector<fs::path>{file});
            EXPECT_EQ(testsupport::read_file(copy), bytes) << "the file as it is";
            EXPECT_EQ(testsupport::read_file(file), bytes) << "not replaced";
        }
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"DATA.mdb"});
        EXPECT_EQ(elsewhere.listing(), std::vector<std::string>{"DATA.mdb"});
    }
}

// Copies taken while another process commits without a pause: each copy
// gets in between two of its commits, is whole, and holds a state that
// process committed (no pair half there); the writer's commits wait for the
// copies and none fails. The same in write-ahead logging, while
// checkpoints of every kind carry the log into the file: each copy is read
// through SQLite as one read transaction sees the file and its log, holds
// every commit made before it began, and needs no log itself. Copied as
// the rollback journal's files are, a copy lacked what the log held, or
// held part of what a checkpoint was writing.
TEST(Snapshot, ACopyTakenWhileAnotherProcessWritesIsOneCommittedState) {
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "in write-ahead logging, checkpoints running" : "in the rollback journal");
        TempDir dir, elsewhere;
        const fs::path file = dir / "DATA.mdb";
        sqlite_cli(file,
                   "CREATE TABLE T (G INTEGER, V BLOB); CREATE INDEX T_G ON T (G);"
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                   " INSERT INTO T SELECT -x, randomblob(200) FROM c;");
        Child writer({probe_path(), logged ? "write_logged" : "write", file.string()});
        ASSERT_EQ(writer.read_line(), "writing");

        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("copy " + std::to_string(i));
            const fs::path copy = elsewhere / ("DATA" + std::to_string(i) + ".mdb");
            // What the writer committed so far: a reader of a file in the
            // rollback journal would wait long for a gap between its commits.
            const long committed =
                logged ? std::stol(sqlite_cli(file, "SELECT count(DISTINCT G) FROM T WHERE G >= 0;")) : 0;
            ASSERT_NO_THROW(Snapshot({file}).put_copies({copy}));
            EXPECT_EQ(sqlite_cli(copy, "PRAGMA journal_mode; PRAGMA integrity_check;"), "delete\nok\n");
            EXPECT_EQ(
                sqlite_cli(copy, "SELECT count(*) FROM (SELECT G FROM T WHERE G >= 0 GROUP BY G HAVING count(*) <> 2)"),
                "0\n");
            EXPECT_GE(std::stol(sqlite_cli(copy, "SELECT count(DISTINCT G) FROM T WHERE G >= 0;")), committed);
        }
        writer.close_input();
        EXPECT_GT(std::stol(writer.read_line()), 10);
        EXPECT_EQ(writer.wait(), 0);
        EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
        for (const std::string& name : elsewhere.listing()) EXPECT_TRUE(name.ends_with(".mdb")) << name;
    }
}

// Copies of a pair of files taken while another process moves rows from
// one to the other without a pause, 50 in each transaction over the
// attached pair: every pair of copies holds each row exactly once. The
// same with one of the two in write-ahead logging (whose commit is seen by
// its readers before the other file's is done): the moment holds its
// writers out for the instant it opens its read transaction.
TEST(Snapshot, APairCopiedWhileAnotherProcessMovesRowsBetweenItHoldsEachRowOnce) {
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "DATA.mdb in write-ahead logging" : "both in the rollback journal");
        TempDir dir, elsewhere;
        const fs::path data = dir / "DATA.mdb", old = dir / "OldDATA.mdb";
        sqlite_cli(data,
                   "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);"
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
                   " INSERT INTO T SELECT x, randomblob(300) FROM c;");
        sqlite_cli(old, "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);");
        if (logged) {
            ASSERT_EQ(sqlite_cli(data, "PRAGMA journal_mode = WAL;"), "wal\n");
        }
        Child mover({probe_path(), "move", data.string(), old.string()});
        ASSERT_EQ(mover.read_line(), "moving");

        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            const fs::path copies = elsewhere / std::to_string(i);
            fs::create_directory(copies);
            ASSERT_NO_THROW(Snapshot({data, old}).put_copies({copies / "DATA.mdb", copies / "OldDATA.mdb"}));
            EXPECT_EQ(sqlite_cli(copies / "DATA.mdb", "ATTACH '" + (copies / "OldDATA.mdb").string() +
                                                          "' AS o; SELECT count(*), count(DISTINCT ID) FROM"
                                                          " (SELECT ID FROM main.T UNION ALL SELECT ID FROM o.T);"),
                      "20000|20000\n");
        }
        mover.close_input();
        EXPECT_GT(std::stol(mover.read_line()), 10);
        EXPECT_EQ(mover.wait(), 0) << "no move failed";
    }
}

// Another terminal saves a pair (a numbered row into DATA.mdb and into
// OldDATA.mdb, in one transaction over the attached pair), both files in
// write-ahead logging, and stands still at a kind of step of its save
// (testsupport's cover of the steps at which it changes the files) while a
// backup is taken; once the backup waits (it sleeps between its tries at
// the moment), the save goes on to its end. Every pair of copies holds the
// same pairs, and a backup that waited holds the pair being saved. A
// logged file's commit is seen by its readers before the other file's is
// written: with read transactions alone, opened one after the other, a
// backup taken in between held the new pair in DATA.mdb only.
TEST(Snapshot, APairBothInWriteAheadLoggingIsCopiedAtOneMomentWhateverStepASaveStandsAt) {
    TempDir dir, elsewhere, notes;
    const fs::path data = dir / "DATA.mdb", old = dir / "OldDATA.mdb", pid_note = notes / "pid";
    for (const fs::path& file : {data, old})
        ASSERT_EQ(sqlite_cli(file, "PRAGMA journal_mode = WAL; CREATE TABLE P (N INTEGER PRIMARY KEY);"), "wal\n");
    // The shop's terminals have the files open: their logs stay.
    Child data_held({probe_path(), "hold", data.string()}), old_held({probe_path(), "hold", old.string()});
    ASSERT_EQ(data_held.read_line(), "open");
    ASSERT_EQ(old_held.read_line(), "open");
    const auto save_pair = [&](int n) {
        Database db(data);
        db.attach(old, "o");
        auto tx = db.begin(TxMode::Immediate);
        db.execute("INSERT INTO main.P (N) VALUES (?)", {n});
        db.execute("INSERT INTO o.P (N) VALUES (?)", {n});
        tx.commit();
    };
    const auto pairs_in = [](const fs::path& a, const fs::path& b) {
        return sqlite_cli(a, "ATTACH '" + b.string() +
                                 "' AS o; SELECT (SELECT count(*) FROM main.P) || '|' || (SELECT count(*) FROM o.P);");
    };
    sqlite_cli(data, "ATTACH '" + old.string() +
                         "' AS o; BEGIN IMMEDIATE; INSERT INTO main.P VALUES (0); INSERT INTO o.P VALUES (0); COMMIT;");
    const testsupport::StepCover cover = testsupport::cover_steps(
        [&] { save_pair(1); }, {}, 3, testsupport::StepSort::Changes, fs::canonical(dir.path()).string());
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    ASSERT_EQ(pairs_in(data, old), "2|2\n");

    int n = 2, waited = 0;
    bool proc_tells = false;
    std::set<std::string> kinds_met;
    for (const testsupport::KillPoint& at : cover.points) {
        SCOPED_TRACE("the saver stood at " + at.name());
        // The saver, traced by a child of its own: at the point it writes a
        // byte to `stopped` and stands still until `go` has one.
        int stopped[2], go[2];
        ASSERT_EQ(::pipe2(stopped, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const pid_t saver = ::fork();
        if (saver == 0) {
            ::close(stopped[0]);
            ::close(go[1]);
            const testsupport::StepOutcome run = testsupport::run_stopped_at(
                at, [&] { save_pair(n); },
                [&] {
                    char byte = 's';
                    if (::write(stopped[1], &byte, 1) == 1 && ::read(go[0], &byte, 1) < 0) ::_exit(1);
                });
            ::_exit(run == testsupport::StepOutcome::Ended ? 0 : 1);
        }
        ::close(stopped[1]);
        ::close(go[0]);
        char byte = 0;
        bool standing = ::read(stopped[0], &byte, 1) == 1;  // else it has saved without meeting the point
        ::close(stopped[0]);
        if (standing) kinds_met.insert(at.kind);
        std::optional<int> saved;  // the saver's exit code, once it has ended
        const auto let_the_saver_go = [&] {
            if (standing && ::write(go[1], "g", 1) != 1) ADD_FAILURE() << "the saver cannot be let go";
            standing = false;
            if (!saved) saved = testsupport::exit_code_of(saver);
        };

        const fs::path copies = elsewhere / std::to_string(n);
        fs::create_directory(copies);
        pid_t traced = 0;
        const bool met = standing;
        bool backup_waited = false;
        const testsupport::StepOutcome backup = testsupport::run_traced(
            [&] {
                Snapshot::Options options;
                options.targets = {copies / "DATA.mdb", copies / "OldDATA.mdb"};
                Snapshot snapshot({data, old}, options);
                snapshot.put_copies(options.targets);
            },
            [&](int) {
                if (!standing) return testsupport::AtStop::Let_Run;
                if (traced == 0) traced = std::stoi(testsupport::read_file(pid_note));
                const std::optional<Syscall> call = syscall_of(traced);
                proc_tells = proc_tells || call;
                if (!call || (call->number != SYS_nanosleep && call->number != SYS_clock_nanosleep))
                    return testsupport::AtStop::Go_On;
                backup_waited = true;
                let_the_saver_go();
                return testsupport::AtStop::Let_Run;
            },
            [&] { testsupport::write_file(pid_note, std::to_string(::getpid())); });
        let_the_saver_go();
        ::close(go[1]);
        if (met && !proc_tells) GTEST_SKIP() << "/proc does not tell the system call a process stands at";
        ASSERT_EQ(backup, testsupport::StepOutcome::Ended);
        ASSERT_EQ(saved, 0) << "the pair was saved";
        const std::string both = std::to_string(n + 1) + "|" + std::to_string(n + 1) + "\n";
        ASSERT_EQ(pairs_in(data, old), both);
        EXPECT_EQ(sqlite_cli(copies / "DATA.mdb", "PRAGMA journal_mode;"), "delete\n");
        const std::string copied = pairs_in(copies / "DATA.mdb", copies / "OldDATA.mdb");
        if (backup_waited) {
            EXPECT_EQ(copied, both) << "the backup waited for the pair";
            ++waited;
        } else {
            EXPECT_TRUE(copied == both || copied == std::to_string(n) + "|" + std::to_string(n) + "\n")
                << "the copies hold " << copied;
        }
        ++n;
        if (HasFailure()) break;
    }
    RecordProperty("stops", cover.stops);
    RecordProperty("kinds", cover.kinds);
    RecordProperty("waited", waited);
    EXPECT_EQ(static_cast<int>(kinds_met.size()), cover.kinds) << "the saver stood still at every kind of step";
    EXPECT_GT(waited, 0) << "some backups met the saver holding the files in the middle of its save";
    data_held.close_input();
    old_held.close_input();
    EXPECT_EQ(data_held.wait(), 0);
    EXPECT_EQ(old_held.wait(), 0);
}

// A file another program turned to write-ahead logging, held open by a
// terminal whose 750 saves all lie in its log (no checkpoint yet): saves
// that changed rows already there, and saves that added rows, whose pages
// lie beyond the file's end. Its copy holds every save, needs no log, and
// the file itself is not replaced by its compacted copy (a log beside it
// would be read with it); once the terminal lets go, the file holds every
// save too. Copied as the rollback journal's files are, the copy held none
// of them, or failed as if the disk had.
TEST(Snapshot, AFileInWriteAheadLoggingIsCopiedWithTheSavesItsLogHolds) {
    for (const char* saves : {"changing", "growing"}) {
        SCOPED_TRACE(saves);
        TempDir dir, elsewhere;
        const fs::path file = dir / "DATA.mdb", copy = elsewhere / "DATA.mdb";
        make_holey_file(file, 2000, 1000);
        Child terminal({probe_path(), "save_logged", file.string(), saves});
        ASSERT_EQ(terminal.read_line(), "saved");
        ASSERT_GT(fs::file_size(dir / "DATA.mdb-wal"), 0u) << "the saves lie in the log";
        const std::string rows = fingerprint(file);
        ASSERT_NE(rows, "") << "read through its log by the sqlite3 program";

        Snapshot::Options options;
        options.targets = {copy};
        options.replacing = true;
        Snapshot::Replaced done;
        {
            Snapshot snapshot({file}, options);
            snapshot.put_copies({copy});
            done = snapshot.replace_sources();
        }
        EXPECT_EQ(sqlite_cli(copy, "PRAGMA journal_mode; PRAGMA integrity_check;"), "delete\nok\n");
        EXPECT_EQ(fingerprint(copy), rows);
        EXPECT_EQ(done.logged, std::vector<fs::path>{file});
        EXPECT_TRUE(done.compacted.empty());
        EXPECT_EQ(elsewhere.listing(), std::vector<std::string>{"DATA.mdb"});

        terminal.close_input();
        EXPECT_EQ(terminal.wait(), 0);
        EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(fingerprint(file), rows) << "the file keeps every save";
    }
}

// Another program turns the file to write-ahead logging while it is being
// copied (between two ranges, when the snapshot holds no lock) and saves
// into its log, holding it open: the copy read as a file of the rollback
// journal would lack those saves, so the snapshot fails as on a file
// another program is busy with, and leaves nothing.
TEST(Snapshot, AFileTurnedToWriteAheadLoggingWhileItIsCopiedIsToldAsBusy) {
    TempDir dir, elsewhere, notes;
    const fs::path file = dir / "DATA.mdb", note = notes / "told";
    make_holey_file(file, 2000, 1000);
    std::unique_ptr<Child> other;
    const testsupport::StepOutcome run = testsupport::run_traced(
        [&] {
            try {
                Snapshot::Options options;
                options.targets = {elsewhere / "DATA.mdb"};
                options.memory = 1 << 20;  // ranges of a quarter of a megabyte
                Snapshot snapshot({file}, options);
                testsupport::write_file(note, "copied");
            } catch (const DbError& e) {
                testsupport::write_file(note, std::to_string(static_cast<int>(e.kind())) + " " + e.file().string());
            }
        },
        [&](int) {
            const auto copy_written = [&] {
                std::error_code ec;
                for (const std::string& name : elsewhere.listing())
                    if (fs::file_size(elsewhere / name, ec) > 0) return true;
                return false;
            };
            if (!other && copy_written() && !lock_holder(file)) {
                other = std::make_unique<Child>(
                    std::vector<std::string>{probe_path(), "save_logged", file.string(), "growing"});
                EXPECT_EQ(other->read_line(), "saved");
            }
            return testsupport::AtStop::Go_On;
        });
    if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(run, testsupport::StepOutcome::Ended);
    ASSERT_TRUE(other) << "no range was written";
    EXPECT_EQ(testsupport::read_file(note), std::to_string(static_cast<int>(DbErrorKind::Busy)) + " " + file.string());
    EXPECT_TRUE(elsewhere.listing().empty());
    other->close_input();
    EXPECT_EQ(other->wait(), 0);
    EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check; SELECT count(*) FROM T WHERE ID > 1000000;"), "ok\n750\n");
}

// A source nobody else has open is replaced by the very copy its backup
// got; one open elsewhere stays as it was, and so does one written after
// the moment (the write is kept). A target that cannot be replaced puts no
// copy in place at all.
TEST(Snapshot, OnlyASourceNobodyUsesOrWroteSinceTakesItsCompactedCopy) {
    TempDir dir, elsewhere;
    const fs::path data = dir / "DATA.mdb", old = dir / "OldDATA.mdb", jftd = dir / "JFTD.mdb";
    for (const fs::path& file : {data, old, jftd}) make_holey_file(file, 2000, 1000);
    const std::string old_bytes = testsupport::read_file(old), data_rows = fingerprint(data);
    const std::vector<fs::path> targets{elsewhere / "DATA.mdb", elsewhere / "OldDATA.mdb", elsewhere / "JFTD.mdb"};

    Snapshot::Replaced done;
    {
        Snapshot snapshot({data, old, jftd});
        snapshot.put_copies(targets);
        sqlite_cli(jftd, "INSERT INTO T (ID, V) VALUES (999999, x'0102');");
        Database open_elsewhere(old);
        done = snapshot.replace_sources();
    }
    EXPECT_EQ(done.compacted, std::vector<fs::path>{data});
    EXPECT_EQ(done.in_use, std::vector<fs::path>{old});
    EXPECT_EQ(done.changed, std::vector<fs::path>{jftd});
    EXPECT_FALSE(done.failure);
    EXPECT_EQ(testsupport::read_file(data), testsupport::read_file(targets[0]))
        << "the backup's copy is the compacted file";
    EXPECT_EQ(fingerprint(data), data_rows);
    EXPECT_LT(fs::file_size(data), old_bytes.size() * 2 / 3);
    EXPECT_EQ(testsupport::read_file(old), old_bytes);
    EXPECT_EQ(sqlite_cli(jftd, "SELECT hex(V) FROM T WHERE ID = 999999;"), "0102\n") << "the write is kept";
    EXPECT_EQ(elsewhere.listing(), (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb"}));
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb"}));

    const std::string earlier = testsupport::read_file(targets[0]);
    fs::remove(targets[1]);
    fs::create_directories(targets[1] / "in the way");
    sqlite_cli(data, "DELETE FROM T WHERE ID < 100;");
    EXPECT_THROW(Snapshot({data, old}).put_copies({targets[0], targets[1]}), DbError);
    EXPECT_EQ(testsupport::read_file(targets[0]), earlier) << "not put in place without its pair";
    EXPECT_EQ(elsewhere.listing(), (std::vector<std::string>{"DATA.mdb", "JFTD.mdb", "OldDATA.mdb"}))
        << "no passing copy left";
}

// The disk the copies go to spoils one after it was written (a byte of the
// first copy changes, or its second half is lost, once the second copy is
// being written): reading the copies back finds it, the failure names the
// copy, and no copy is put in place.
TEST(Snapshot, ACopyItsDiskDamagedIsFoundAndNoneIsPutInPlace) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"a byte turned over", flip_middle_byte},
        {"cut to half its pages", [](const fs::path& copy) {
             const std::uintmax_t size = fs::file_size(copy);
             return size >= 2 * 4096 && ::truncate(copy.c_str(), static_cast<off_t>(size / 2 / 4096 * 4096)) == 0;
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, elsewhere, notes;
        const fs::path data = dir / "DATA.mdb", old = dir / "OldDATA.mdb";
        make_holey_file(data, 2000, 1000);
        make_holey_file(old, 200, 1000);
        const std::string data_bytes = testsupport::read_file(data), old_bytes = testsupport::read_file(old);
        const fs::path note = notes / "failure";

        const auto named = [&](const std::string& start) -> std::optional<fs::path> {
            for (const std::string& name : elsewhere.listing())
                if (name.starts_with(start)) return elsewhere / name;
            return std::nullopt;
        };
        bool damaged = false;
        const testsupport::StepOutcome run = testsupport::run_traced(
            [&] {
                try {
                    Snapshot({data, old}).put_copies({elsewhere / "DATA.mdb", elsewhere / "OldDATA.mdb"});
                    testsupport::write_file(note, "no failure");
                } catch (const DbError& e) {
                    testsupport::write_file(note,
                                            std::to_string(static_cast<int>(e.kind())) + " " + e.file().string());
                }
            },
            [&](int) {
                const std::optional<fs::path> first = named("DATA.mdb.copying");
                if (!damaged && first && named("OldDATA.mdb.copying")) damaged = c.damage(*first);
                return testsupport::AtStop::Go_On;
            });
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(run, testsupport::StepOutcome::Ended);
        ASSERT_TRUE(damaged);
        EXPECT_EQ(testsupport::read_file(note),
                  std::to_string(static_cast<int>(DbErrorKind::Io)) + " " + (elsewhere / "DATA.mdb").string());
        EXPECT_TRUE(elsewhere.listing().empty());
        EXPECT_EQ(testsupport::read_file(data), data_bytes);
        EXPECT_EQ(testsupport::read_file(old), old_bytes);
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));
    }
}

// The room a snapshot is told it takes, disk by disk, before it writes
// anything there, beside what its files do take there at the most, looked
// at after every step it takes (a file appears or grows only by a step):
// never less, and never more than one more file than it takes; told what
// the compacted copies take, no more than a few blocks (a compacted copy
// counted at its source's pages while it was made once asked a fifth too
// much of a disk of its own). The copies on the sources' disk or on one of
// their own, the sources replaced or kept: each case on small disks of
// its own.
TEST(Snapshot, TheRoomItIsToldIsTheMostItTakesOnEachDisk) {
    struct Case {
        const char* name;
        bool copies_elsewhere;  // the targets on a disk of their own
        bool replacing;
        bool compacted_told;  // the caller tells what each compacted copy takes
    };
    const Case cases[] = {
        {"one disk, the sources replaced", false, true, false},
        {"two disks, the sources replaced", true, true, false},
        {"two disks, the sources kept", true, false, false},
        {"two disks, the sources kept, what the compacted copies take told", true, false, true},
    };
    // What one file beside the count may take on a disk: the count gives
    // each file one block for its own records, which a small disk in
    // memory does not take.
    constexpr std::uintmax_t Slack = 8 * 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir sources_disk, copies_disk, notes;
        const fs::path told_note = notes / "told", faults_note = notes / "faults";
        const pid_t child = ::fork();
        if (child == 0) {
            if (!testsupport::see_small_disk(sources_disk.path(), 32 << 20) ||
                !testsupport::see_small_disk(copies_disk.path(), 32 << 20))
                ::_exit(testsupport::No_Namespace);
            const fs::path data = sources_disk / "DATA.mdb", old = sources_disk / "OldDATA.mdb";
            make_holey_file(data, 3000, 1000);
            make_holey_file(old, 1000, 1000);
            const std::uintmax_t largest = fs::file_size(data);
            const fs::path copies = (c.copies_elsewhere ? copies_disk.path() : sources_disk.path()) / "copies";
            fs::create_directories(copies);
            const auto used = [](const fs::path& disk) {
                struct statvfs st {};
                ::statvfs(disk.c_str(), &st);
                return static_cast<std::uintmax_t>(st.f_blocks - st.f_bfree) * st.f_frsize;
            };
            const fs::path disks[] = {sources_disk.path(), copies_disk.path()};
            std::uintmax_t before[2], most[2];
            for (int d = 0; d < 2; ++d) before[d] = most[d] = used(disks[d]);

            Snapshot::Options options;
            options.targets = {copies / "DATA.mdb", copies / "OldDATA.mdb"};
            options.replacing = c.replacing;
            // A compacted copy of a file whose every other row went takes
            // about half its pages, and a count of it at its pages a file
            // more than the snapshot takes.
            std::vector<std::uintmax_t> compacted;
            if (c.compacted_told)
                for (const fs::path& file : {data, old}) {
                    const fs::path vacuumed = notes / (file.filename().string() + "-compacted");
                    sqlite_cli(file, "VACUUM INTO '" + vacuumed.string() + "';");
                    compacted.push_back(fs::file_size(vacuumed));
                }
            options.compacted_bytes = [&](std::size_t i) { return i < compacted.size() ? compacted[i] : 0; };
            options.room = [&](const std::vector<DiskRoom>& told) {
                std::string lines;
                for (const DiskRoom& disk : told)
                    lines += std::to_string(disk.device) + " " + std::to_string(disk.needed) + "\n";
                testsupport::write_file(told_note, lines);
            };
            const testsupport::StepOutcome run = testsupport::run_traced(
                [&] {
                    Snapshot snapshot({data, old}, options);
                    snapshot.put_copies(options.targets);
                    if (c.replacing && snapshot.replace_sources().compacted.size() != 2)
                        throw DbError("not replaced", {});
                },
                [&](int) {
                    for (int d = 0; d < 2; ++d) most[d] = std::max(most[d], used(disks[d]));
                    return testsupport::AtStop::Go_On;
                });
            if (run == testsupport::StepOutcome::Unavailable) ::_exit(testsupport::No_Namespace);
            std::string faults = run == testsupport::StepOutcome::Ended ? "" : "the snapshot failed\n";
            std::map<std::uintmax_t, std::uintmax_t> told;
            std::istringstream lines(fs::exists(told_note) ? testsupport::read_file(told_note) : "");
            for (std::uintmax_t device = 0, needed = 0; lines >> device >> needed;) told[device] = needed;
            for (int d = 0; d < 2; ++d) {
                struct stat st {};
                ::stat(disks[d].c_str(), &st);
                const std::uintmax_t taken = most[d] - before[d], room = told[static_cast<std::uintmax_t>(st.st_dev)];
                const std::string disk = d == 0 ? "the sources' disk" : "the copies' disk";
                if (taken > room)
                    faults += disk + ": took " + std::to_string(taken) + ", told " + std::to_string(room) + "\n";
                if (room > taken + (c.compacted_told ? 0 : largest) + Slack)
                    faults += disk + ": told " + std::to_string(room) + ", took " + std::to_string(taken) + "\n";
            }
            testsupport::write_file(faults_note, faults);
            ::_exit(0);
        }
        const int status = testsupport::exit_code_of(child);
        if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace or tracing here";
        ASSERT_EQ(status, 0);
        EXPECT_EQ(testsupport::read_file(faults_note), "");
    }
}

// A file larger than the memory the snapshot may take, copied on a small
// disk of its own, step by step: at every step after which the disk holds
// more than before (a copy written), the snapshot holds no lock on the
// file, so another program may commit then. It holds one only while it
// reads a range of the file.
TEST(Snapshot, NobodyIsHeldOutWhileACopyIsWrittenToItsDisk) {
    TempDir disk, notes;
    int status = 0;
    const std::optional<std::string> faults = testsupport::forked_findings(
        notes / "faults",
        [&]() -> std::string {
            if (!testsupport::see_small_disk(disk.path(), 64 << 20)) ::_exit(testsupport::No_Namespace);
            const fs::path file = disk / "DATA.mdb";
            make_holey_file(file, 8000, 1000);
            const auto used = [&] {
                struct statvfs st {};
                ::statvfs(disk.path().c_str(), &st);
                return static_cast<std::uintmax_t>(st.f_blocks - st.f_bfree) * st.f_frsize;
            };
            std::uintmax_t last = used();
            int growing = 0, growing_while_locked = 0;
            Snapshot::Options options;
            options.memory = 4 << 20;
            const testsupport::StepOutcome run = testsupport::run_traced([&] { Snapshot snapshot({file}, options); },
                                                                         [&](int) {
                                                                             const std::uintmax_t now = used();
                                                                             if (now > last) {
                                                                                 ++growing;
                                                                                 if (lock_holder(file))
                                                                                     ++growing_while_locked;
                                                                             }
                                                                             last = now;
                                                                             return testsupport::AtStop::Go_On;
                                                                         });
            if (run == testsupport::StepOutcome::Unavailable) ::_exit(testsupport::No_Namespace);
            if (run != testsupport::StepOutcome::Ended) return "the snapshot failed";
            if (growing == 0) return "nothing was written";
            return growing_while_locked == 0 ? ""
                                             : std::to_string(growing_while_locked) + " of " + std::to_string(growing) +
                                                   " steps that wrote held the file";
        },
        &status);
    if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace or tracing here";
    EXPECT_EQ(faults.value_or("ended without a word"), "");
}

// A writer that has not committed may already have written part of its
// change into the file: SQLite spills a change too large for its cache
// into the file, once no reader holds it, and puts the old pages back if
// the change is rolled back. Each range of a copy is read under a read
// lock, so no such page is ever copied: here a writer changes every row
// in one transaction (in a cache of a few pages) while the snapshot reads
// a range, and rolls the change back right after the read. Read without
// the lock, the range held the change that never was, and nothing told
// (the file's header and size stay as they were).
TEST(Snapshot, AChangeAWriterHasNotCommittedIsNeverCopied) {
    TempDir dir, elsewhere, notes;
    const fs::path file = dir / "DATA.mdb", copy = elsewhere / "DATA.mdb", pid_note = notes / "pid";
    sqlite_cli(file,
               "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);"
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000)"
               " INSERT INTO T SELECT x, randomblob(1000) FROM c;");
    const std::string rows = fingerprint(file), real = fs::canonical(file).string();
    sqlite3* writer = nullptr;
    pid_t traced = 0;     // the snapshot's process
    int changed_at = -1;  // the stop at which the writer changed the rows
    bool proc_tells = false;
    const testsupport::StepOutcome run = testsupport::run_traced(
        [&] {
            Snapshot::Options options;
            options.targets = {copy};
            Snapshot snapshot({file}, options);
            snapshot.put_copies({copy});
        },
        [&](int stop) {
            if (changed_at >= 0) {
                // The read is done: the change goes.
                if (stop == changed_at + 1) sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
                return testsupport::AtStop::Go_On;
            }
            if (traced == 0) traced = std::stoi(testsupport::read_file(pid_note));
            const std::optional<Syscall> call = syscall_of(traced);
            proc_tells = proc_tells || call;
            // A range read from the file (more than a page at once) once
            // the copy is being made.
            if (!call || call->number != SYS_pread64 || call->arguments[2] <= 4096 || elsewhere.listing().empty())
                return testsupport::AtStop::Go_On;
            std::error_code ec;
            if (fs::read_symlink("/proc/" + std::to_string(traced) + "/fd/" + std::to_string(call->arguments[0]),
                                 ec) != real)
                return testsupport::AtStop::Go_On;
            if (sqlite3_open_v2(file.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return testsupport::AtStop::Kill;
            sqlite3_exec(writer, "PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE T SET V = randomblob(1000);", nullptr,
                         nullptr, nullptr);
            changed_at = stop;
            return testsupport::AtStop::Go_On;
        },
        [&] { testsupport::write_file(pid_note, std::to_string(::getpid())); });
    sqlite3_close(writer);
    if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    if (!proc_tells) GTEST_SKIP() << "/proc does not tell the system call a process stands at";
    ASSERT_EQ(run, testsupport::StepOutcome::Ended);
    ASSERT_GE(changed_at, 0) << "no range was read";
    EXPECT_EQ(fingerprint(file), rows) << "rolled back";
    EXPECT_EQ(fingerprint(copy), rows);
}

// With less memory than the smallest window it works in, a snapshot
// writes nothing and fails as short of memory.
TEST(Snapshot, TooLittleMemoryIsToldBeforeAnythingIsWritten) {
    TempDir dir, elsewhere;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 2000, 1000);
    Snapshot::Options options;
    options.targets = {elsewhere / "DATA.mdb"};
    options.memory = 64 << 10;
    try {
        Snapshot snapshot({file}, options);
        snapshot.put_copies(options.targets);
        ADD_FAILURE() << "a snapshot was made";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOMEM) << e.what();
    }
    EXPECT_TRUE(elsewhere.listing().empty());
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"DATA.mdb"});
}

// Another terminal's program was killed in the middle of a save in a
// folder this terminal's user may not write: nothing here can roll the
// save back (its journal cannot be deleted), and the failure is that the
// file cannot be written, not a disk that failed.
TEST(Snapshot, ASaveCutOffInAFolderNobodyHereMayWriteIsToldAsReadOnly) {
    if (::geteuid() != 0) GTEST_SKIP() << "the test becomes another user to be refused the folder";
    TempDir dir, notes;
    const fs::path file = dir / "DATA.mdb", journal = dir / "DATA.mdb-journal";
    make_holey_file(file, 200, 1000);
    const pid_t saver = ::fork();
    if (saver == 0) {
        Database db(file);
        db.execute("PRAGMA cache_size = 2");
        auto save = db.begin(TxMode::Immediate);
        db.execute(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500)"
            " INSERT INTO T (V) SELECT randomblob(3000) FROM c");
        ::kill(::getpid(), SIGKILL);
    }
    testsupport::exit_code_of(saver);
    ASSERT_GT(fs::file_size(journal), 0u) << "the killed save left its journal";
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chown(journal.c_str(), Nobody, Nobody), 0);
    fs::permissions(dir.path(), fs::perms(0555));
    fs::permissions(notes.path(), fs::perms(0777));
    const std::optional<std::string> told = testsupport::forked_findings(notes / "told", [&]() -> std::string {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) return "cannot become another user";
        try {
            Snapshot snapshot({file});
            return "the snapshot was taken";
        } catch (const DbError& e) {
            return "code " + std::to_string(e.code()) + ", " + e.file().filename().string();
        }
    });
    fs::permissions(dir.path(), fs::perms(0700));
    EXPECT_EQ(told.value_or("nothing told"), "code " + std::to_string(SQLITE_READONLY) + ", DATA.mdb");
    EXPECT_GT(fs::file_size(journal), 0u) << "the journal stays for someone who may roll it back";
}

// A source the shop made read-only keeps its bytes: its copy is made
// (compacted), the file itself is not replaced.
TEST(Snapshot, ASourceNobodyMayWriteIsNotReplaced) {
    TempDir dir, elsewhere;
    const fs::path file = dir / "DATA.mdb", copy = elsewhere / "DATA.mdb";
    make_holey_file(file, 2000, 1000);
    fs::permissions(file, fs::perms(0444));
    const std::string bytes = testsupport::read_file(file);
    Snapshot::Options options;
    options.targets = {copy};
    options.replacing = true;
    Snapshot::Replaced done;
    {
        Snapshot snapshot({file}, options);
        snapshot.put_copies({copy});
        done = snapshot.replace_sources();
    }
    EXPECT_TRUE(done.compacted.empty());
    EXPECT_EQ(done.read_only, std::vector<fs::path>{file});
    EXPECT_EQ(testsupport::read_file(file), bytes);
    EXPECT_EQ(fingerprint(copy), fingerprint(file));
    EXPECT_LT(fs::file_size(copy), bytes.size() * 2 / 3);
}

}  // namespace
