// The leftovers of crashed runs taken away at start-up: a folder laid out by
// hand with the program's leftovers beside files it must not touch, and
// real two-file commits killed at every step (testsupport's
// killed_at_step), after which the clean-up runs and the sqlite3 tool must
// find both files of each commit in one state; a print job killed, beside
// two programs printing now.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "app/core/program/leftover_files.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"
#include "platform/printing/tests/printing_elsewhere.h"
#include "testsupport/kill_cover.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

std::string sql(const fs::path& db, const std::string& script) { return testsupport::sqlite3(db, script).out; }

// A process id no process has: a child that has ended and been reaped.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// This process's tag with `pid` in place of its own id, and with its part
// `part` (1 machine, 2 boot, 3 process namespace) changed when asked.
std::string tag_of(pid_t pid, int part = 0) {
    std::string tag = platform::lock::process_tag();
    tag.replace(0, tag.find('-'), std::to_string(pid));
    std::size_t at = 0;
    for (int i = 0; i < part; ++i) at = tag.find('-', at) + 1;
    if (part > 0) tag.replace(at, 1, tag[at] == '1' ? "2" : "1");
    return tag;
}

// Sets the file's time to `hours` before `now`, a local time.
void written_before(const fs::path& file, const platform::clock::DateTime& now, int hours) {
    std::tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour - hours;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
}

class LeftoverFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(db_folder / "Backup" / "20261212");
        fs::create_directories(temp);
        for (const char* name : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"})
            sql(db_folder / name, "CREATE TABLE T (x INTEGER); INSERT INTO T VALUES (1);");
        places.database_files = {db_folder / "DATA.mdb", db_folder / "OldDATA.mdb", db_folder / "JFTD.mdb"};
        places.copy_folders = {db_folder / "Backup" / "20261212", temp};
    }

    void put(const fs::path& file, const std::string& bytes = "x") const { testsupport::write_file(file, bytes); }

    testsupport::TempDir dir{"leftovers"};
    fs::path db_folder = dir / "DataBase";
    fs::path temp = dir / "Temp";
    Leftover_Places places;
};

TEST_F(LeftoverFiles, OnlyTheProgramsOwnLeftoversGoAndEachIsLogged) {
    const fs::path backup = db_folder / "Backup" / "20261212";
    const pid_t ended = ended_process();
    const std::string dead = tag_of(ended), bare_dead = std::to_string(ended);
    const std::string alive = tag_of(::getpid());
    const std::string elsewhere = tag_of(::getpid(), 1), before_boot = tag_of(::getpid(), 2),
                      other_namespace = tag_of(ended, 3);
    ASSERT_NE(dead, bare_dead) << "this machine has no machine id";
    // A journal and the super-journal it names: SQLite still needs both.
    const fs::path needed_super = db_folder / "DATA.mdb-mj0A1B2C9D3";
    put(needed_super, (db_folder / "DATA.mdb-journal").string() + std::string(1, '\0'));
    put(db_folder / "DATA.mdb-journal", std::string(512, '\0') + needed_super.string() + "\x1a\x00\x00\x00");
    // A super-journal whose journal is gone, and one that names nothing.
    put(db_folder / "OldDATA.mdb-mjFFEE019AA", (db_folder / "OldDATA.mdb-journal").string() + std::string(1, '\0'));
    put(db_folder / "DATA.mdb-mj1234569AB", "");
    // Copies of this version, held by their writers: their tags are not
    // looked at, only whether anyone holds them.
    const auto held = [](const std::string& tag) { return tag + "-held"; };
    struct Case {
        fs::path file;
        bool removed;
        bool writer_holds = false;
        int written_hours_ago = -1;  // by the program's clock; -1: as it is made
    };
    const Case cases[] = {
        {db_folder / "DATA.mdb-compact", true},
        {db_folder / "DATA.mdb-compact-journal", true},
        {db_folder / "OldDATA.mdb-compact", true},
        {db_folder / "OldDATA.mdb-mjFFEE019AA", true},
        {db_folder / "DATA.mdb-mj1234569AB", true},
        {backup / ("DATA.mdb.copying" + dead), true},
        {backup / ("JFTD.mdb.copying" + dead), true},
        // An older version's copy of another boot: this machine's before it
        // started again, or one an older program on a computer cloned from
        // this one's disk is writing now; it goes once it is old.
        {backup / ("OldDATA.mdb.copying" + before_boot), false, false, 1},
        {backup / ("DATA.mdb.copying" + before_boot), true, false, 25},
        {backup / ("DATA.mdb.copying" + dead + "-journal"), true},  // the copy's journal
        {needed_super, false},
        {db_folder / "DATA.mdb-journal", false},
        {db_folder / "DATA.mdb-mjnotsqlite", false},   // not a name SQLite gives
        {db_folder / "DATA.mdb-mj0A1B2C9D3x", false},  // one character more
        {db_folder / "Notes.mdb-compact", false},      // not the program's file
        {db_folder / "DATA.mdb-compacted", false},
        {db_folder / "DATA.mdb-lock", false},            // the in-use mark
        {backup / "DATA.mdb", false},                    // the backup itself
        {backup / ("DATA.mdb.copying" + alive), false},  // a copy being made now
        {backup / ("DATA.mdb.copying" + alive + "-journal"), false},
        // Process ids of another computer or namespace, or a bare id of
        // unknown origin, mean nothing here.
        {backup / ("DATA.mdb.copying" + bare_dead), false},
        {backup / ("JFTD.mdb.copying" + elsewhere), false},
        {backup / ("OldDATA.mdb.copying" + other_namespace), false},
        {backup / "Notes.txt.copying12", false},
        {backup / ("DATA.mdb.copying" + dead + "x"), false},
        {temp / ("Temp.Mdb.copying" + dead), false},  // Temp.Mdb is not among the files here
        // The hidden full-size copy of a file being put in place, of any
        // name; beside a database whose in-use mark nobody holds, whoever
        // made it.
        {db_folder / (".DATA.mdb.new" + dead), true},
        {db_folder / (".DATA.mdb.new" + elsewhere), true},
        {db_folder / (".OldDATA.mdb.new" + bare_dead), true},
        {db_folder / (".Extra.mdb.new" + dead), true},
        {temp / (".Slip.FVF.new" + dead), true},
        {temp / (".Slip.FVF.new" + before_boot), false, false, 23},
        {temp / (".Menu.FVF.new" + before_boot), true, false, 24},
        {db_folder / (".Extra.mdb.new" + alive), false},  // being put in place now
        {temp / (".Slip.FVF.new" + bare_dead), false},
        {temp / (".Slip.FVF.new" + elsewhere), false},
        {temp / (".Slip.FVF.new" + other_namespace), false},
        {db_folder / ("DATA.mdb.new" + dead), false},  // not hidden: not a name of the program's
        {db_folder / ".DATA.mdb.new", false},
        {db_folder / (".DATA.mdb.new" + dead + "x"), false},
        {backup / ("DATA.mdb.copying" + held(alive)), true},
        {backup / ("JFTD.mdb.copying" + held(elsewhere)), true},
        {temp / (".Slip.FVF.new" + held(before_boot)), true},
        {temp / (".Slip.FVF.new" + held(other_namespace)), true},
        {db_folder / (".JFTD.mdb.new" + held(dead)), true},
        {backup / ("OldDATA.mdb.copying" + held(before_boot)), false, true},
        {temp / (".Tool.new" + held(dead)), false, true},
        {db_folder / (".DATA.mdb.new" + held(elsewhere)), false, true},
        {temp / (".Slip.FVF.new" + held(bare_dead)), false},  // a held copy always carries the whole tag
        // The journal SQLite writes beside a held copy goes with its copy.
        {backup / ("OldDATA.mdb.copying" + held(before_boot) + "-journal"), false},
        {backup / ("DATA.mdb.copying" + held(alive) + "-journal"), true},
        {backup / ("JFTD.mdb.copying" + held(dead) + "-journal"), true},
    };
    const platform::clock::DateTime now{2026, 12, 14, 9, 30, 0};
    platform::clock::set_now(now);
    std::vector<platform::lock::FileHold> writers;
    for (const Case& c : cases) {
        if (!fs::exists(c.file)) put(c.file);
        if (c.writer_holds) writers.emplace_back(c.file);
        if (c.written_hours_ago >= 0) written_before(c.file, now, c.written_hours_ago);
    }
    ASSERT_TRUE(platform::log::open(dir / "Orvane.log"));

    const std::vector<fs::path> removed = Leftover_Files_Remove(places);
    platform::clock::set_now(std::nullopt);
    platform::log::close();
    const std::string log = testsupport::read_file(dir / "Orvane.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(fs::exists(c.file), !c.removed);
        EXPECT_EQ(std::count(removed.begin(), removed.end(), c.file), c.removed ? 1 : 0);
        EXPECT_EQ(log.find("removed " + c.file.string() + "\n") != std::string::npos, c.removed) << log;
    }
    EXPECT_NE(log.find("kept " + needed_super.string() + ": a journal still names it"), std::string::npos) << log;
    for (const Case& c : cases) {
        if (c.writer_holds) {
            EXPECT_NE(log.find("kept " + c.file.string() + ": its writer holds it"), std::string::npos) << c.file;
        }
    }
    EXPECT_EQ(sql(db_folder / "JFTD.mdb", "SELECT x FROM T;"), "1\n");
}

// Kept too: a hidden copy beside it, even one whose tag says its process
// has ended here.
TEST_F(LeftoverFiles, AFileAnotherProgramHasOpenKeepsItsLeftovers) {
    const fs::path copy = db_folder / (".DATA.mdb.new" + tag_of(ended_process()));
    put(db_folder / "DATA.mdb-compact");
    put(db_folder / "OldDATA.mdb-compact");
    put(copy);
    {
        platform::db::Database other(db_folder / "DATA.mdb");
        EXPECT_EQ(Leftover_Files_Remove(places), std::vector<fs::path>{db_folder / "OldDATA.mdb-compact"});
        EXPECT_TRUE(fs::exists(db_folder / "DATA.mdb-compact"));
        EXPECT_TRUE(fs::exists(copy));
    }
    EXPECT_EQ(Leftover_Files_Remove(places), (std::vector<fs::path>{db_folder / "DATA.mdb-compact", copy}));
}

// A commit over DATA.mdb and an attached OldDATA.mdb, killed at every kind
// of step it takes (testsupport's cover_steps: each journal's writes, the
// super-journal made and removed, each file's writes, the journals
// removed); after each kill the clean-up runs, then the sqlite3 tool opens
// both files (playing back what journals remain): each holds the value of
// before the commit, or both that of after it, never one of each.
TEST_F(LeftoverFiles, AKilledTwoFileCommitStaysWholeAfterTheCleanUp) {
    const fs::path data = db_folder / "DATA.mdb", old = db_folder / "OldDATA.mdb";
    const std::string data_before = testsupport::read_file(data), old_before = testsupport::read_file(old);
    const std::string check = "ATTACH '" + old.string() +
                              "' AS arch; SELECT x FROM T; SELECT x FROM arch.T; "
                              "PRAGMA main.integrity_check; PRAGMA arch.integrity_check;";
    std::optional<platform::db::Database> db;
    std::optional<platform::db::Transaction> tx;
    const auto commit = [&] { tx->commit(); };
    // In the child, before it is traced: the changes the commit makes.
    const auto changes = [&] {
        db.emplace(data);
        db->attach(old, "arch");
        tx.emplace(db->begin(platform::db::TxMode::Immediate));
        db->execute("UPDATE T SET x = 2");
        db->execute("UPDATE arch.T SET x = 2");
    };
    int with_super_journal = 0;
    // What the run left, after the clean-up; then the files as before.
    const auto check_run = [&](testsupport::StepOutcome run) {
        ASSERT_NE(run, testsupport::StepOutcome::Failed);
        bool super_journal = false;
        for (const auto& entry : fs::directory_iterator(db_folder))
            super_journal |= entry.path().filename().string().rfind("DATA.mdb-mj", 0) == 0;
        with_super_journal += super_journal;

        Leftover_Files_Remove(places);
        const std::string both = sql(data, check);
        ASSERT_TRUE(both == "1\n1\nok\nok\n" || both == "2\n2\nok\nok\n") << both;
        if (run == testsupport::StepOutcome::Ended) {
            EXPECT_EQ(both, "2\n2\nok\nok\n");
        }
        testsupport::write_file(data, data_before);
        testsupport::write_file(old, old_before);
    };

    const testsupport::StepCover cover = testsupport::cover_steps(commit, changes);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    check_run(cover.outcome);
    ASSERT_NO_FATAL_FAILURE(testsupport::kill_at_each(cover, cover.points, commit, changes, check_run));
    EXPECT_GT(with_super_journal, 0) << "some kills fell while the super-journal stood";
    RecordProperty("kills_with_super_journal", with_super_journal);
    for (const auto& entry : fs::directory_iterator(db_folder))
        EXPECT_EQ(entry.path().filename().string().find("-mj"), std::string::npos) << entry.path();
}

// The start takes away the work folders that print jobs of killed programs
// left in the system's temporary folder, where the print preview's jobs
// write theirs, and keeps those of programs printing now, on this computer
// and on another sharing the folder.
TEST(LeftoverWorkFolders, TheStartTakesWhatKilledPrintsLeftAndKeepsRunningOnes) {
    platform::forms::ensure_application();
    testsupport::TempDir dir{"leftovers"};
    const fs::path temp = dir / "tmp", notes = dir / "notes";
    fs::create_directories(temp);
    fs::create_directories(notes);
    const testsupport::ScopedEnv tmpdir("TMPDIR", temp.string());
    // The programs printing now start first: a job's start takes away
    // what ended ones left, as the start of the program does.
    const printing_test::PrintingNow printing(temp, notes, "Orvane_PDF");
    const std::vector<std::string> running = printing.Folders();
    ASSERT_EQ(std::count(running.begin(), running.end(), "?"), 0);
    ASSERT_TRUE(printing_test::PrintKilledOnItsFirstPage({}, "Orvane_PDF", "orvane-killed-before-the-start"));
    ASSERT_EQ(printing_test::WorkFoldersIn(temp).size(), running.size() + 1) << "the killed job's folder";

    Leftover_Files_Remove();
    EXPECT_EQ(printing_test::WorkFoldersIn(temp), running);
    if (!printing.AnotherComputer()) GTEST_SKIP() << "no process namespace here: another computer not played";
}

}  // namespace
