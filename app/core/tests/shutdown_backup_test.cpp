// The steps of the shut-down: the dated backup folders, the compaction of
// the shop's databases into them, and the purge of the work database.
// Results are read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "app/core/program/backup_folder.h"
#include "app/core/program/leftover_files.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "logging_terminal.h"
#include "moving_clerk.h"
#include "platform/db/database.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/hourglass.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"
#include "program_fixture.h"
#include "saving_clerk.h"
#include "small_disk.h"
#include "testsupport/database_lock.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/memory_cgroup.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;
using program_fixture::DatabaseFile;

// Whether the process numbered `pid` has a file inside `folder` open.
bool writes_into(const std::string& pid, const fs::path& folder) {
    const std::string inside = folder.string() + "/";
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + pid + "/fd", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code link_error;
        if (fs::read_symlink(it->path(), link_error).string().rfind(inside, 0) == 0) return true;
    }
    return false;
}

TEST(BackupFolderName, OnlyRealDatesInTheShutDownsFormsAreDatedFolders) {
    const std::pair<const char*, bool> cases[] = {
        {"20100115", true},          {"20100115_0001", true},     {"20120229", true},        // a leap day
        {"old-copy", false},         {"バックアップ旧版", false}, {"20100229", false},       // 8 characters, no date
        {"20101345", false},         {"20100100", false},         {"2010011x_0001", false},  // no such day
        {"2010011", false},          {"201001150", false},        {"20100115-0001", false},  // other shapes
        {"20100115_000x", false},    {"20100115_10000", false},   {"20100115_+001", false},  // not a four-digit counter
        {"２０１００１１５", false},                                                         // full-width digits
    };
    for (const auto& [name, dated] : cases) EXPECT_EQ(Is_Backup_Folder_Name(name), dated) << name;
}

TEST(BackupFolderName, TheNextNameFollowsTheHighestOfTheDay) {
    using Names = std::vector<std::string>;
    const std::pair<Names, const char*> cases[] = {
        {{}, "20100115"},
        {{"20100113", "20100114"}, "20100115"},
        {{"20100115"}, "20100115_0001"},
        {{"20100115_0001", "20100115"}, "20100115_0002"},  // in any order
        {{"20100115_0009"}, "20100115_0010"},
        {{"20300101"}, "20100115"},  // a folder dated in the future is another day
        {{"20100115", "20300101", "20300101_0001"}, "20100115_0001"},
        {{"20100115", "20100115_9999"}, ""},  // no name left for the day
    };
    for (const auto& [names, next] : cases) {
        EXPECT_EQ(Next_Backup_Folder_Name(names, "20100115"), next) << ::testing::PrintToString(names);
    }
}

class Shutdown : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(DB_Connect());
    }
    fs::path backup_root() const { return pf / "DataBase" / "Backup"; }
    std::vector<std::string> backup_entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(backup_root())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Rows added and removed again: the file has free pages until compacted.
    void leave_free_pages(const fs::path& db) {
        sql(db,
            "CREATE TABLE scratch (x TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO scratch SELECT printf('%0500d', i) FROM n;"
            "DROP TABLE scratch;");
        ASSERT_NE(free_pages(db), "0\n");
    }
    std::string free_pages(const fs::path& db) { return sql(db, "PRAGMA freelist_count;"); }
    // The bytes of the three files a backup holds, in `folder`.
    static std::uintmax_t shop_bytes(const fs::path& folder) {
        std::uintmax_t bytes = 0;
        for (const char* name : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) bytes += fs::file_size(folder / name);
        return bytes;
    }
    // Slips of 500 random bytes written out: a DATA.mdb that takes room.
    void add_slips(const fs::path& db, int count) {
        sql(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
                    ") INSERT INTO T_URIAGE (DNO, BIKO) SELECT 3000000 + i, hex(randomblob(500)) FROM n;");
    }

    void make_whole_backup(const fs::path& folder) { ProgramFolder::make_whole_backup(folder, pf / "DataBase"); }
    // Earlier backups of the files in `shop`, one a day from 1 January 2010.
    std::vector<std::string> make_old_backups(int count, const fs::path& shop) {
        std::vector<std::string> names;
        for (int day = 1; day <= count; ++day) {
            names.push_back("201001" + std::string(day < 10 ? "0" : "") + std::to_string(day));
            ProgramFolder::make_whole_backup(backup_root() / names.back(), shop);
        }
        return names;
    }
    std::vector<std::string> make_ten_whole_backups() { return make_old_backups(10, pf / "DataBase"); }
    // Those of `names` that are still whole backups.
    std::vector<std::string> whole_among(const std::vector<std::string>& names) {
        std::vector<std::string> whole;
        for (const std::string& name : names)
            if (Is_Whole_Backup((backup_root() / name).string())) whole.push_back(name);
        return whole;
    }
    std::map<std::string, std::string> live_files() const {
        std::map<std::string, std::string> live;
        for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"})
            live[db] = testsupport::read_file(pf / "DataBase" / db);
        return live;
    }
    // What is wrong after an exit refused for room with `text`: an old
    // backup gone, the new folder left, a live file changed; then, with the
    // room the message says is missing freed from `others`, the next exit
    // must back up without a word.
    std::string faults_after_refused_exit(const std::string& text, const std::vector<std::string>& old,
                                          const std::map<std::string, std::string>& live, const fs::path& others) {
        std::string faults;
        const auto fault = [&](const std::string& what) { faults += what + "\n"; };
        if (whole_among(old) != old) fault("old backups went");
        if (fs::exists(backup_root() / "20100115")) fault("the new folder stays");
        if (live_files() != live) fault("a live file changed");
        const std::size_t at = text.find("あと ");
        if (at == std::string::npos) return faults;
        const double missing_mb = std::stod(text.substr(at + std::string("あと ").size()));
        testsupport::write_file(others,
                                std::string(fs::file_size(others) - static_cast<std::size_t>(missing_mb * 1e6), 'x'));
        pf::DialogScript next;
        exit_backup();
        if (!next.shown().empty()) fault("the next exit: " + next.shown()[0].text);
        if (!holds_backup(backup_root() / "20100115")) fault("the next exit made no backup");
        return faults;
    }
    // Read by the sqlite3 program: the three files are there, themselves,
    // and sound.
    bool holds_backup(const fs::path& folder) {
        for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) {
            if (!fs::is_regular_file(fs::symlink_status(folder / db)) || fs::file_size(folder / db) == 0) return false;
            if (sql(folder / db, "PRAGMA integrity_check;") != "ok\n") return false;
        }
        return true;
    }
    std::string backup_mark(const fs::path& folder) { return sql(folder / "DATA.mdb", "SELECT name FROM backup_of;"); }
    // The shut-down's steps after the screens are gone: the backup, the
    // compaction and the purge of the work database.
    void exit_backup() { App_End(); }

    // Runs `work` in a process that sees the backup root as a medium of its
    // own with room for `bytes`; `work` returns what it found wrong, "" when
    // nothing. Skips when the system allows no mount namespace.
    void on_small_medium(std::size_t bytes, const std::function<std::string()>& work) {
        fs::create_directories(backup_root());
        Close_Databases();
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Disk(backup_root(), bytes, root.path(), work);
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
    // The room left on the backup medium.
    std::uintmax_t medium_free() const { return fs::space(backup_root()).available; }
};

TEST_F(Shutdown, BackupsAreWholeWhenTheyHoldTheThreeDatabaseFilesThemselves) {
    const fs::path folder = backup_root() / "20100101";
    make_whole_backup(folder);
    EXPECT_TRUE(Is_Whole_Backup(folder.string()));

    const fs::path outside = root.path() / "outside";
    make_whole_backup(outside);
    fs::create_directories(backup_root());
    fs::create_directory_symlink(outside, backup_root() / "20100102");
    EXPECT_FALSE(Is_Whole_Backup((backup_root() / "20100102").string())) << "a link to a folder";

    fs::remove(folder / "JFTD.mdb");
    EXPECT_FALSE(Is_Whole_Backup(folder.string())) << "a file missing";
    testsupport::write_file(folder / "JFTD.mdb", "");
    EXPECT_FALSE(Is_Whole_Backup(folder.string())) << "an empty file";
    fs::remove(folder / "JFTD.mdb");
    fs::create_symlink(outside / "JFTD.mdb", folder / "JFTD.mdb");
    EXPECT_FALSE(Is_Whole_Backup(folder.string())) << "a link to a file";
    EXPECT_FALSE(Is_Whole_Backup((backup_root() / "20100103").string())) << "no folder";
}

TEST_F(Shutdown, EachExitOfADayMakesTheNextDatedFolder) {
    ASSERT_FALSE(fs::exists(backup_root()));
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100115").string());
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100115_0001").string());
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100115_0002").string());
    platform::clock::set_now(platform::clock::DateTime{2010, 1, 16, 9, 0, 0});
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100116").string());
    for (const char* name : {"20100115", "20100115_0001", "20100115_0002", "20100116"}) {
        EXPECT_TRUE(fs::is_directory(backup_root() / name)) << name;
    }
}

TEST_F(Shutdown, AfterAWholeBackupTenRemainTheOldestGoesWithItsContents) {
    make_ten_whole_backups();
    testsupport::write_file(backup_root() / "notes.txt", "a file, not a dated folder");
    exit_backup();
    const auto names = backup_entries();
    EXPECT_EQ(std::count(names.begin(), names.end(), "20100101"), 0) << "the oldest is gone";
    EXPECT_EQ(names.front(), "20100102");
    EXPECT_EQ(names.size(), 11u) << "ten dated folders and the file";
    EXPECT_TRUE(holds_backup(backup_root() / "20100115"));
    EXPECT_TRUE(fs::exists(backup_root() / "notes.txt"));
}

// A failed or skipped exit backup removes nothing: repeated, it used to push
// every real backup out and leave only empty folders.
TEST_F(Shutdown, NoOldBackupGoesUntilANewOneIsWhole) {
    struct Case {
        const char* name;
        std::function<void()> exit;
        std::size_t messages;
        int exits;
    };
    const fs::path old_data = pf / "DataBase" / "OldDATA.mdb";
    const Case cases[] = {
        {"database folder outside the program folder",
         [&] {
             Set_Program_Folder((root.path() / "Program").string());
             exit_backup();
             Set_Program_Folder(pf.string());
         },
         0, 10},
        {"OldDATA.mdb damaged (a partial backup)",
         [&] {
             const std::string sound = testsupport::read_file(old_data);
             testsupport::write_file(old_data, std::string(8192, 'x'));
             exit_backup();
             testsupport::write_file(old_data, sound);
         },
         1, 10},
        {"DATA.mdb locked by another clerk for longer than a save waits",
         [&] {
             testsupport::HeldDatabaseLock other_clerk(pf / "DataBase" / "DATA.mdb",
                                                       testsupport::HeldDatabaseLock::Kind::Exclusive);
             exit_backup();
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(backup_root());
        const std::vector<std::string> earlier = make_ten_whole_backups();
        for (int exit = 0; exit < c.exits; ++exit) {
            platform::clock::set_now(platform::clock::DateTime{2010, 1, 15 + exit, 18, 0, 0});
            pf::DialogScript script;
            for (std::size_t i = 0; i < c.messages; ++i) script.answer(pf::MsgResult::Ok);
            c.exit();
            ASSERT_EQ(script.shown().size(), c.messages);
            for (const auto& shown : script.shown())
                EXPECT_EQ(shown.text.rfind("バックアップできませんでした。", 0), 0u);
        }
        for (const std::string& name : earlier) {
            EXPECT_TRUE(holds_backup(backup_root() / name)) << name;
            EXPECT_EQ(backup_mark(backup_root() / name), name + "\n");
        }
        for (const std::string& name : backup_entries()) {
            EXPECT_FALSE(fs::is_empty(backup_root() / name)) << "no empty dated folder is left: " << name;
        }
    }
}

TEST_F(Shutdown, OnlyWholeBackupsInRealDatedFoldersCountAndNoneThroughALink) {
    const std::vector<std::string> earlier = make_ten_whole_backups();
    // Older than every whole backup, so each would go first if it counted.
    fs::create_directories(backup_root() / "20091201");   // empty
    make_whole_backup(backup_root() / "20091202");        // partial:
    fs::remove(backup_root() / "20091202" / "JFTD.mdb");  //   one file missing
    make_whole_backup(backup_root() / "20091301");        // no such date
    make_whole_backup(backup_root() / "0-backup");        // 8 characters
    const fs::path elsewhere = root.path() / "kept elsewhere";
    make_whole_backup(elsewhere);
    fs::create_directory_symlink(elsewhere, backup_root() / "20091203");  // a link

    exit_backup();

    EXPECT_FALSE(fs::exists(backup_root() / "20100101")) << "the oldest whole backup went";
    for (std::size_t i = 1; i < earlier.size(); ++i) EXPECT_TRUE(fs::exists(backup_root() / earlier[i]));
    EXPECT_TRUE(holds_backup(backup_root() / "20100115"));
    EXPECT_TRUE(fs::is_directory(backup_root() / "20091201"));
    EXPECT_FALSE(fs::exists(backup_root() / "20091202")) << "a partial backup that no exit fills goes";
    for (const char* name : {"20091301", "0-backup"}) EXPECT_TRUE(holds_backup(backup_root() / name));
    EXPECT_TRUE(fs::is_symlink(backup_root() / "20091203"));
    EXPECT_TRUE(holds_backup(elsewhere)) << "nothing removed through the link";
}

TEST_F(Shutdown, AFolderDatedInTheFutureDoesNotStopLaterBackups) {
    make_whole_backup(backup_root() / "20300101");  // made while the clock was wrong
    for (const char* expected : {"20100115", "20100115_0001", "20100115_0002"}) {
        pf::DialogScript script;
        exit_backup();
        EXPECT_TRUE(script.shown().empty()) << expected;
        EXPECT_TRUE(holds_backup(backup_root() / expected)) << expected;
    }
    EXPECT_TRUE(holds_backup(backup_root() / "20300101"));
}

TEST_F(Shutdown, ANameTakenByAFileOrLinkIsPassedOver) {
    fs::create_directories(backup_root());
    testsupport::write_file(backup_root() / "20100115", "a file with today's name");
    fs::create_symlink(backup_root() / "20100115", backup_root() / "20100115_0001");
    pf::DialogScript script;
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100115_0002").string());
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(Shutdown, FilesInTheBackupRootAreNotDatedFolders) {
    fs::create_directories(backup_root());
    testsupport::write_file(backup_root() / "20100115_0003", "a file with a dated name");
    EXPECT_EQ(Backup_Folder_Make(), (backup_root() / "20100115").string());
}

TEST_F(Shutdown, ABackupRootThatCannotBeMadeIsReportedAndGivesNoFolder) {
    testsupport::write_file(backup_root(), "a file where the folder should be");
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Backup_Folder_Make(), "");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::MessageBox);
    EXPECT_FALSE(pf::hourglass_on());
}

// Another terminal saves slips without a pause through four exits on a
// DATA.mdb of some 50 MB: each backup is a state the clerk committed and
// passes the sqlite3 program's integrity check, and so do the ten kept
// (eight older backups were there before, so that the exits remove the
// oldest). The clerk's saves may wait for a backup, never fail.
TEST_F(Shutdown, BackupsTakenWhileAnotherTerminalSavesAreWhole) {
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    const std::vector<std::string> earlier = make_old_backups(8, pf / "DataBase");
    program_fixture::Fill_With_Old_Slips(data);
    ASSERT_GT(fs::file_size(data), 45'000'000u);
    Close_Databases();
    program_fixture::Saving_Clerk clerk(data, root.path() / "clerk failed");

    std::vector<std::string> made;
    for (int exit = 0; exit < 4; ++exit) {
        SCOPED_TRACE("exit " + std::to_string(exit + 1));
        ASSERT_TRUE(clerk.save_more()) << clerk.stop();
        pf::DialogScript script;
        exit_backup();
        for (const auto& shown : script.shown()) ADD_FAILURE() << shown.text;
        const std::vector<std::string> names = backup_entries();
        ASSERT_TRUE(!names.empty() && (made.empty() || names.back() != made.back())) << "no backup was made";
        made.push_back(names.back());
        const fs::path folder = backup_root() / made.back();
        EXPECT_EQ(program_fixture::Copy_Faults(folder / "DATA.mdb"), "") << made.back();
        for (const char* db : {"OldDATA.mdb", "JFTD.mdb"})
            EXPECT_EQ(sql(folder / db, "PRAGMA integrity_check;"), "ok\n") << made.back() << " " << db;
    }
    EXPECT_GE(clerk.saved(), 4);
    EXPECT_EQ(clerk.stop(), "") << "the clerk's saves went through";

    // The ten kept are the last ten: the four made, each checked above
    // when it was made, and the six newest of the earlier ones.
    std::vector<std::string> last_ten(earlier.end() - 6, earlier.end());
    last_ten.insert(last_ten.end(), made.begin(), made.end());
    EXPECT_EQ(backup_entries(), last_ten);
}

// Another terminal moves slips between DATA.mdb and OldDATA.mdb without a
// pause, 500 in each transaction, through ten exits: each backup holds both
// files as they were at one moment, so every slip is in exactly one of
// them. Copied one after the other, a move committed in between put its
// slips in both files or in neither.
TEST_F(Shutdown, BackupPairsTakenWhileAnotherTerminalMovesSlipsHoldEachSlipOnce) {
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    constexpr std::int64_t slips = 20000;
    program_fixture::Add_Slips_To_Move(data, slips);
    Close_Databases();
    program_fixture::Moving_Clerk clerk(data, root.path() / "clerk failed");

    for (int exit = 0; exit < 10; ++exit) {
        SCOPED_TRACE("exit " + std::to_string(exit + 1));
        ASSERT_TRUE(clerk.move_more()) << clerk.stop();
        pf::DialogScript script;
        exit_backup();
        for (const auto& shown : script.shown()) ADD_FAILURE() << shown.text;
        const fs::path folder = backup_root() / backup_entries().back();
        EXPECT_EQ(program_fixture::Pair_Faults(folder / "DATA.mdb", folder / "OldDATA.mdb", slips), "");
    }
    EXPECT_EQ(clerk.stop(), "") << "the clerk's moves went through";
}

// DATA.mdb was turned to write-ahead logging by another program, and
// another terminal holds it open with 750 saves still in its log: saves
// that changed slips (pages changed in the log) and saves that added
// slips (pages beyond the file's end). Each exit backs up without a word a
// DATA.mdb holding every save, a file of the rollback journal that needs no
// log; the live file keeps every save once the terminal lets it go.
// Copied as the rollback journal's files are, the backup held none of the
// saves, or the exit failed told of a disk fault.
TEST_F(Shutdown, ABackupOfAFileInWriteAheadLoggingHoldsEverySaveItsLogHolds) {
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    for (const auto kind : {program_fixture::Logged_Saves_Kind::Changing_Slips,
                            program_fixture::Logged_Saves_Kind::New_Slips}) {
        SCOPED_TRACE(kind == program_fixture::Logged_Saves_Kind::Changing_Slips ? "changing slips" : "new slips");
        Close_Databases();
        program_fixture::Logging_Terminal terminal(data, kind, root.path() / "terminal failed");
        ASSERT_EQ(terminal.saved(), "");
        ASSERT_GT(fs::file_size(pf / "DataBase" / "DATA.mdb-wal"), 0u) << "the saves lie in the log";

        pf::DialogScript script;
        exit_backup();
        for (const auto& shown : script.shown()) ADD_FAILURE() << shown.text;
        const fs::path backup = backup_root() / backup_entries().back();
        EXPECT_TRUE(holds_backup(backup));
        EXPECT_EQ(terminal.faults(backup / "DATA.mdb"), "");
        EXPECT_EQ(sql(backup / "DATA.mdb", "PRAGMA journal_mode;"), "delete\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(backup), fs::directory_iterator()), 3) << "no log beside it";

        EXPECT_EQ(terminal.let_go(), "");
        EXPECT_EQ(terminal.faults(data), "") << "the live file";
    }
}

// What failed or killed exits left in the backup root goes at the next
// start, and at the next exit's backup: a dated folder with part of a
// backup, an empty one, one with a killed exit's passing copy and its
// journal. What an exit may still be filling stays: a folder with a file
// a running exit holds, and an empty folder made a moment ago.
TEST_F(Shutdown, WhatFailedOrKilledExitsLeftGoesAtTheNextStartOrBackup) {
    ASSERT_TRUE(platform::log::open(root.path() / "Orvane.log"));
    const std::vector<std::string> whole = {"20100101", "20100102", "20100103"};
    for (const std::string& name : whole) make_whole_backup(backup_root() / name);
    const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const fs::path partial = backup_root() / "20100104", empty = backup_root() / "20100105",
                   killed = backup_root() / "20100106", filling = backup_root() / "20100107",
                   just_made = backup_root() / "20100108";
    fs::create_directories(partial);
    fs::copy_file(pf / "DataBase" / "DATA.mdb", partial / "DATA.mdb");
    fs::create_directories(empty);
    fs::last_write_time(empty, an_hour_ago);
    const std::string passing = "DATA.mdb.copying" + platform::lock::held_copy_tag();
    fs::create_directories(killed);
    testsupport::write_file(killed / passing, std::string(50000, 'x'));
    testsupport::write_file(killed / (passing + "-journal"), "journal");
    fs::create_directories(filling);
    std::optional<platform::lock::HeldFile> held(std::in_place, filling / passing, std::string_view("half"));
    fs::create_directories(just_made);

    Leftover_Files_Remove();  // the start's clean-up

    EXPECT_EQ(backup_entries(), (std::vector<std::string>{"20100101", "20100102", "20100103", "20100107", "20100108"}));
    // The next exit's backup: nobody fills 20100107 any more, and
    // 20100108 was made long enough ago.
    held.reset();
    testsupport::write_file(filling / "OldDATA.mdb", "half a copy of an older version");
    fs::last_write_time(just_made, an_hour_ago);
    pf::DialogScript script;
    exit_backup();
    for (const auto& shown : script.shown()) ADD_FAILURE() << shown.text;
    EXPECT_EQ(backup_entries(), (std::vector<std::string>{"20100101", "20100102", "20100103", "20100115"}));
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "Orvane.log");
    for (const fs::path& folder : {partial, empty, killed, filling, just_made})
        EXPECT_NE(log.find("removed the unfinished backup folder " + folder.string()), std::string::npos) << log;
}

// The backup medium fills up: it has room for four backups, and the exits
// go on. When a new backup does not fit, the oldest whole ones make room,
// and at least two stay; what killed exits left there goes first. Every
// exit's backup is made, with no message.
TEST_F(Shutdown, AFullBackupMediumMakesRoomFromTheOldestWholeBackups) {
    std::uintmax_t backup = 0;
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) backup += fs::file_size(pf / "DataBase" / db);
    on_small_medium(backup * 4 + backup / 2, [&] {
        std::string faults;
        // A killed exit of an older version left most of a backup, and
        // another an empty folder.
        const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::create_directories(backup_root() / "20100110");
        fs::copy_file(pf / "DataBase" / "DATA.mdb", backup_root() / "20100110" / "DATA.mdb");
        fs::create_directories(backup_root() / "20100111");
        fs::last_write_time(backup_root() / "20100111", an_hour_ago);
        for (int exit = 1; exit <= 8; ++exit) {
            pf::DialogScript script;
            exit_backup();
            for (const auto& shown : script.shown())
                faults += "exit " + std::to_string(exit) + ": " + shown.text + "\n";
            std::size_t whole = 0;
            for (const std::string& name : backup_entries()) {
                if (Is_Whole_Backup((backup_root() / name).string()))
                    ++whole;
                else
                    faults += "exit " + std::to_string(exit) + ": " + name + " is no whole backup\n";
            }
            if (whole < std::min<std::size_t>(exit, 2))
                faults += "exit " + std::to_string(exit) + ": too few whole backups\n";
        }
        return faults;
    });
}

// Ten whole backups of a small shop fill most of the medium; DATA.mdb has
// grown since. When removing old backups (all but two) cannot make the room
// the new one takes, none is removed: the shop is told why and how much is
// missing (and with that much more room the next exit backs up), and the
// live files are as they were. When removing the oldest does make room,
// as many go as that takes and no more, and the new backup is whole.
TEST_F(Shutdown, AFullBackupMediumLosesOldBackupsOnlyWhenThatMakesRoom) {
    struct Case {
        const char* name;
        int grown_kb;  // DATA.mdb grown by about this much since the old backups
        int free_kb;   // what other files leave free on the medium
        bool makes_room;
    };
    const Case cases[] = {
        {"removing eight old backups is not enough", 4000, 64, false},
        {"removing the oldest is enough", 1000, 400, true},
    };
    const fs::path base = pf / "DataBase";
    const fs::path small_shop = root.path() / "small shop";
    fs::create_directories(small_shop);
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) fs::copy_file(base / db, small_shop / db);
    std::uintmax_t old_backup = 0;
    for (const auto& e : fs::directory_iterator(small_shop)) old_backup += fs::file_size(e.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"})
            fs::copy_file(small_shop / db, base / db, fs::copy_options::overwrite_existing);
        sql(base / "DATA.mdb",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(c.grown_kb) +
                ") INSERT INTO T_URIAGE (DNO, BIKO) SELECT 3000000 + i, hex(randomblob(500)) FROM n;");
        on_small_medium(old_backup * 10 + 8'000'000, [&] {
            const std::vector<std::string> old = make_old_backups(10, small_shop);
            const fs::path others = backup_root() / "other files";
            testsupport::write_file(others, std::string(medium_free() - c.free_kb * 1024, 'x'));
            const std::map<std::string, std::string> live = live_files();

            std::string faults;
            const auto fault = [&](const std::string& what) { faults += what + "\n"; };
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            exit_backup();
            const std::vector<std::string> left = whole_among(old);
            if (!c.makes_room) {
                if (script.shown().size() != 1) return "messages: " + std::to_string(script.shown().size());
                const std::string text = script.shown()[0].text;
                for (const char* part : {"バックアップできませんでした。", "空き容量が足りません。（",
                                         "古いバックアップを2つ残して削除しても、あと ",
                                         " MB 足りません。古いバックアップは削除していません。"})
                    if (text.find(part) == std::string::npos)
                        fault("the message lacks " + std::string(part) + ": " + text);
                const std::size_t at = text.find("あと ") + std::string("あと ").size();
                const double missing_mb = std::stod(text.substr(at));
                if (missing_mb <= 0 || missing_mb > c.grown_kb / 1000.0) fault("missing " + std::to_string(missing_mb));
                return faults + faults_after_refused_exit(text, old, live, others);
            }
            for (const auto& shown : script.shown()) fault("message: " + shown.text);
            if (!holds_backup(backup_root() / "20100115")) fault("no whole new backup");
            if (left.size() == old.size() || !std::equal(left.begin(), left.end(), old.end() - left.size()))
                fault("not the oldest went: " + ::testing::PrintToString(left));
            // One old backup fewer would not have made room: less than its
            // room is left (beside a few blocks for the file system's records).
            if (medium_free() >= old_backup + 64 * 1024)
                fault("more went than made room: " + std::to_string(medium_free()) + " free");
            return faults;
        });
    }
}

// The program folder as the installer lays it out, its database folder on
// a small disk of its own that holds the dated backups too, as at most
// shops. With ten backups there and room for 1.2 times the shop's files,
// each of three exits backs up without a word: it removes the oldest whole
// backups, as few as make room for all it writes there at once. Less room
// than the new backup and a second copy of DATA.mdb never does. With so
// little room that removing all but two old backups would not help (a
// third of the slips deleted: a compacted copy of DATA.mdb stands beside
// the backup's plain one while it is made, and another beside the live
// file while it is replaced), none is removed, the shop is told which disk
// lacks how many MB and the live files are as they were; with that much
// more room the next exit backs up.
TEST_F(Shutdown, ADatabaseDiskShortOfRoomBacksUpRemovingAsFewOldBackupsAsMakeRoom) {
    struct Case {
        const char* name;
        int old_backups;
        double free_of_files;  // the room left free, in shop's files
        bool slips_deleted;    // a third of DATA.mdb's slips deleted: worth compacting
        bool makes_room;
    };
    const Case cases[] = {
        {"ten old backups, 1.2 times the files free", 10, 1.2, false, true},
        {"three old backups, a tenth of the files free, slips deleted", 3, 0.1, true, false},
    };
    const fs::path base = pf / "DataBase";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close_Databases();
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Database_Disk(pf, 96 << 20, root.path(), [&] {
                std::string faults;
                const auto fault = [&](const std::string& what) { faults += what + "\n"; };
                sql(base / "DATA.mdb",
                    "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (7, '花屋さん');"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                    " INSERT INTO T_URIAGE (DNO, BIKO) SELECT 3000000 + i, hex(randomblob(500)) FROM n;");
                sql(base / "OldDATA.mdb",
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700)"
                    " INSERT INTO T_URIAGE (DNO, BIKO) SELECT 2000000 + i, hex(randomblob(500)) FROM n;");
                if (c.slips_deleted) sql(base / "DATA.mdb", "DELETE FROM T_URIAGE WHERE DNO % 3 = 0;");
                const std::uintmax_t files = shop_bytes(base);
                const std::vector<std::string> old = make_old_backups(c.old_backups, base);
                const std::uintmax_t old_backup = shop_bytes(backup_root() / old.front());
                const fs::path others = base / "other files";
                testsupport::write_file(others, std::string(program_fixture::Free_Room(base) -
                                                                static_cast<std::uintmax_t>(files * c.free_of_files),
                                                            'x'));
                const std::map<std::string, std::string> live = live_files();

                if (!c.makes_room) {
                    pf::DialogScript script;
                    script.answer(pf::MsgResult::Ok);
                    exit_backup();
                    if (script.shown().size() != 1) return "messages: " + std::to_string(script.shown().size());
                    const std::string text = script.shown()[0].text;
                    for (const std::string& part :
                         {std::string("バックアップできませんでした。"), "（" + backup_root().string() + "）",
                          std::string("あと "), std::string(" MB 足りません。古いバックアップは削除していません。")})
                        if (text.find(part) == std::string::npos) fault("the message lacks " + part + ": " + text);
                    return faults + faults_after_refused_exit(text, old, live, others);
                }

                std::string newest;
                for (int exit = 1; exit <= 3; ++exit) {
                    const std::string at = "exit " + std::to_string(exit) + ": ";
                    const std::uintmax_t free_before = program_fixture::Free_Room(base);
                    const std::vector<std::string> before = whole_among(old);
                    pf::DialogScript script;
                    exit_backup();
                    for (const auto& shown : script.shown()) fault(at + "message: " + shown.text);
                    const std::vector<std::string> names = backup_entries();
                    if (names.empty() || names.back() == newest || !holds_backup(backup_root() / names.back())) {
                        fault(at + "no whole new backup");
                        break;
                    }
                    if (!newest.empty() && !holds_backup(backup_root() / newest))
                        fault(at + "the last exit's backup went");
                    newest = names.back();
                    const std::vector<std::string> after = whole_among(old);
                    if (!std::equal(after.begin(), after.end(),
                                    before.end() - static_cast<std::ptrdiff_t>(after.size())))
                        fault(at + "not the oldest went: " + ::testing::PrintToString(after));
                    const std::size_t removed = before.size() - after.size();
                    const std::uintmax_t least =
                        shop_bytes(backup_root() / newest) + fs::file_size(backup_root() / newest / "DATA.mdb");
                    if (removed > 0 && free_before + (removed - 1) * old_backup >= least)
                        fault(at + std::to_string(removed) + " went, one fewer would have left room for " +
                              std::to_string(free_before + (removed - 1) * old_backup) + " bytes of " +
                              std::to_string(least));
                }
                for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"})
                    if (sql(base / db, "PRAGMA integrity_check;") != "ok\n") fault(std::string(db) + " is damaged");
                if (sql(base / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 7;") != "花屋さん\n")
                    fault("the live DATA.mdb lost its rows");
                return faults;
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// The backups on a disk of their own (a medium mounted at the backup
// root), the database's disk without the room for a compacted copy of
// DATA.mdb, which the exit writes beside the live file to put it in its
// place: the exit says so, naming the database's disk and the MB missing,
// removes no old backup (which would free nothing there) and leaves the
// live files as they were; with that much more room there, the next exit
// backs up.
TEST_F(Shutdown, ADatabaseDiskShortOfRoomWithTheBackupsElsewhereIsToldAndLosesNoBackup) {
    const fs::path base = pf / "DataBase";
    Close_Databases();
    const program_fixture::Small_Disk_Run run =
        program_fixture::On_Small_Database_Disk(pf, 32 << 20, root.path(), [&]() -> std::string {
            fs::create_directories(backup_root());
            if (!testsupport::see_small_disk(backup_root(), 64 << 20)) return "no second small disk";
            add_slips(base / "DATA.mdb", 2000);
            leave_free_pages(base / "DATA.mdb");
            const std::vector<std::string> old = make_old_backups(4, base);
            const fs::path others = base / "other files";
            testsupport::write_file(
                others, std::string(program_fixture::Free_Room(base) - fs::file_size(base / "DATA.mdb") / 2, 'x'));
            const std::map<std::string, std::string> live = live_files();
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            exit_backup();
            if (script.shown().size() != 1) return "messages: " + std::to_string(script.shown().size());
            const std::string text = script.shown()[0].text;
            std::string faults;
            for (const std::string& part :
                 {std::string("バックアップできませんでした。\n"),
                  "データベースのディスクの空き容量が足りません。（" + fs::canonical(base).string() + "）\nあと ",
                  std::string(" MB 必要です。")})
                if (text.find(part) == std::string::npos) faults += "the message lacks " + part + ": " + text + "\n";
            return faults + faults_after_refused_exit(text, old, live, others);
        });
    if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(run.faults, "");
}

// Two terminals exit at once on the database's disk, which holds the
// backups too and has room for one exit's copies, not for two: the first
// has counted the room it takes and begun writing into its folder when the
// second counts its own. The second counts what the first counted on as
// taken and removes the oldest backups that make room for both; both back
// up without a word. Each counting as if it were alone (the first claiming
// nothing, or the second not counting the first's claim), the second took
// the room the first had counted on, and the first ran out half-way.
TEST_F(Shutdown, TwoExitsAtOnceOnANearlyFullDiskCountTheRoomEachOtherTakes) {
    const fs::path base = pf / "DataBase";
    Close_Databases();
    const program_fixture::Small_Disk_Run run =
        program_fixture::On_Small_Database_Disk(pf, 64 << 20, root.path(), [&]() -> std::string {
            add_slips(base / "DATA.mdb", 2000);
            const std::uintmax_t files = shop_bytes(base);
            const std::vector<std::string> old = make_old_backups(4, base);
            // Room for one exit's copies (the files: none frees enough to be
            // compacted) and half as much again, not for two exits' copies.
            testsupport::write_file(base / "other files",
                                    std::string(program_fixture::Free_Room(base) - files * 3 / 2, 'x'));
            const fs::path pid_note = root.path() / "first exit", told_note = root.path() / "first exit told";
            const fs::path first_folder = backup_root() / "20100115";
            std::string second;
            bool second_ran = false;
            const testsupport::StepOutcome outcome = testsupport::run_traced(
                [&] {
                    pf::DialogScript script;
                    script.answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok);
                    exit_backup();
                    std::string told;
                    for (const auto& shown : script.shown()) told += shown.text + "\n";
                    testsupport::write_file(told_note, told);
                },
                [&](int) {
                    if (!second_ran && writes_into(testsupport::read_file(pid_note), first_folder)) {
                        second_ran = true;
                        second = testsupport::forked_findings(root.path() / "second exit", [&] {
                                     pf::DialogScript script;
                                     script.answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok);
                                     exit_backup();
                                     std::string told;
                                     for (const auto& shown : script.shown()) told += shown.text + "\n";
                                     return told;
                                 }).value_or("ended without a word");
                    }
                    return testsupport::AtStop::Go_On;
                },
                [&] { testsupport::write_file(pid_note, std::to_string(::getpid())); });
            if (outcome == testsupport::StepOutcome::Unavailable) ::_exit(testsupport::No_Namespace);
            std::string faults;
            if (!second_ran) faults += "the first exit never wrote into its folder\n";
            if (outcome != testsupport::StepOutcome::Ended) faults += "the first exit failed\n";
            if (fs::exists(told_note) && !testsupport::read_file(told_note).empty())
                faults += "the first exit said: " + testsupport::read_file(told_note);
            if (!second.empty()) faults += "the second exit said: " + second;
            for (const char* folder : {"20100115", "20100115_0001"})
                if (!holds_backup(backup_root() / folder)) faults += std::string(folder) + " holds no whole backup\n";
            const std::vector<std::string> left = whole_among(old);
            if (left.size() < 2 || !std::equal(left.begin(), left.end(), old.end() - left.size()))
                faults += "not the oldest went, or more: " + ::testing::PrintToString(left) + "\n";
            return faults;
        });
    if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace or tracing here";
    EXPECT_EQ(run.faults, "");
}

// The exit of a shop of some 50 MB, a third of whose slips were deleted, in
// a memory cgroup of 48 MB: a limit /proc/meminfo does not show, as in a
// container or a capped login. It backs up and compacts within it, nobody
// kills it, and it says nothing. Holding the files in memory, the kernel
// killed it without a word.
TEST_F(Shutdown, AnExitWithinAMemoryLimitTheSystemDoesNotShowBacksUpWhole) {
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    program_fixture::Fill_With_Old_Slips(data);
    sql(data, "DELETE FROM T_URIAGE WHERE DNO % 3 = 0;");
    ASSERT_GT(fs::file_size(data), 45'000'000u);
    const std::string slips = sql(data, "SELECT count(*), sum(DNO) FROM T_URIAGE;");
    Close_Databases();
    std::string why_not;
    const std::unique_ptr<testsupport::MemoryCgroup> cgroup = testsupport::MemoryCgroup::make(48 << 20, why_not);
    if (!cgroup) GTEST_SKIP() << why_not;
    const fs::path note = root.path() / "exit told";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t exit = ::fork();
    if (exit == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok);
        exit_backup();
        std::string told;
        for (const auto& shown : script.shown()) told += shown.text + "\n";
        testsupport::write_file(note, told);
        ::_exit(0);
    }
    ::close(go[0]);
    EXPECT_TRUE(cgroup->add(exit));
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(exit, &status, 0), exit);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(cgroup->oom_kills(), 0u);
    EXPECT_EQ(fs::exists(note) ? testsupport::read_file(note) : "ended without a word", "");
    const fs::path backup = backup_root() / "20100115";
    ASSERT_TRUE(holds_backup(backup));
    EXPECT_EQ(sql(backup / "DATA.mdb", "SELECT count(*), sum(DNO) FROM T_URIAGE;"), slips);
    EXPECT_LT(fs::file_size(data), 45'000'000u) << "compacted";
    EXPECT_EQ(sql(data, "SELECT count(*), sum(DNO) FROM T_URIAGE;"), slips);
}

// A live file the shop made read-only is backed up and left as it is, and
// the shop is told that it was not compacted, and why; the others are
// compacted without a word about them.
TEST_F(Shutdown, AReadOnlyLiveFileIsBackedUpLeftAsItIsAndNamed) {
    const fs::path base = pf / "DataBase";
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) leave_free_pages(base / db);
    fs::permissions(base / "DATA.mdb", fs::perms(0444));
    const std::string before = testsupport::read_file(base / "DATA.mdb");
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    Backup_Compact(Backup_Folder_Make());
    fs::permissions(base / "DATA.mdb", fs::perms(0644));

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              "データベースを最適化できませんでした。\nデータベースに書き込めません。読み取り専用です。（DATA.mdb）");
    EXPECT_EQ(testsupport::read_file(base / "DATA.mdb"), before);
    EXPECT_EQ(free_pages(base / "OldDATA.mdb"), "0\n");
    EXPECT_TRUE(holds_backup(backup_root() / "20100115"));
    EXPECT_FALSE(pf::hourglass_on());
}

TEST_F(Shutdown, CompactionInsideTheProgramFolderFillsTheBackupAndShrinksTheLiveFiles) {
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) leave_free_pages(pf / "DataBase" / db);
    sql(pf / "DataBase" / "DATA.mdb", "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (7, '花屋さん');");
    const fs::path folder = Backup_Folder_Make();

    Backup_Compact(folder.string());

    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) {
        const fs::path live = pf / "DataBase" / db;
        EXPECT_EQ(free_pages(live), "0\n") << db << " was compacted";
        ASSERT_TRUE(fs::exists(folder / db)) << db;
        EXPECT_EQ(sql(folder / db, "PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(testsupport::read_file(folder / db), testsupport::read_file(live))
            << "the copy is the compacted file";
    }
    EXPECT_EQ(sql(pf / "DataBase" / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 7;"), "花屋さん\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "no passing files";
}

TEST_F(Shutdown, WhetherTheDatabaseFolderIsInsideTheProgramFolderGoesByWholeFolderNames) {
    // The database folder stays; the program folder is moved around it.
    struct Case {
        fs::path program_folder;
        bool compacted;
    };
    const Case cases[] = {
        {root.path() / "Orvane", false},             // "Orvane" is a prefix of "Orvane Shop", not its parent
        {root.path() / "Orvane Shop" / "x", false},  // deeper than the database folder
        {root.path() / "Orvane Shop/", true},        // a trailing separator changes nothing
        {root.path(), true},                         // an ancestor
        {root.path() / "elsewhere" / ".." / "Orvane Shop", true},
    };
    for (const Case& c : cases) {
        leave_free_pages(pf / "DataBase" / "DATA.mdb");
        Set_Program_Folder(c.program_folder.string());
        const std::string folder = Backup_Folder_Make();
        Backup_Compact(folder);
        EXPECT_EQ(free_pages(pf / "DataBase" / "DATA.mdb") == "0\n", c.compacted) << c.program_folder;
        EXPECT_EQ(fs::exists(fs::path(folder) / "DATA.mdb"), c.compacted) << c.program_folder;
    }
}

TEST_F(Shutdown, WithoutABackupFolderNothingIsCompactedOrWrittenElsewhere) {
    leave_free_pages(pf / "DataBase" / "DATA.mdb");
    App_Dir_Set();
    Backup_Compact("");
    EXPECT_NE(free_pages(pf / "DataBase" / "DATA.mdb"), "0\n");
    EXPECT_FALSE(fs::exists("/DATA.mdb"));
    EXPECT_FALSE(fs::exists(pf / "DATA.mdb"));
}

// A live file another terminal has open waits for a later exit's
// compaction without a word; the backup is whole all the same, and the old
// backups are pruned.
TEST_F(Shutdown, TheBackupStandsWhenALiveFileIsOpenInAnotherTerminal) {
    const fs::path base = pf / "DataBase", old_data = base / "OldDATA.mdb";
    sql(old_data, "INSERT INTO T_URIAGE (DNO, CNNAME) VALUES (1001, '佐藤');");
    make_ten_whole_backups();
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) leave_free_pages(base / db);
    const std::string before = testsupport::read_file(old_data);

    pf::DialogScript script;
    {
        platform::db::Database other(old_data);
        Backup_Compact(Backup_Folder_Make());
    }

    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(testsupport::read_file(old_data), before) << "left as it was";
    EXPECT_EQ(free_pages(base / "DATA.mdb"), "0\n") << "the others are compacted";
    EXPECT_TRUE(holds_backup(backup_root() / "20100115"));
    EXPECT_EQ(sql(backup_root() / "20100115" / "OldDATA.mdb", "SELECT CNNAME FROM T_URIAGE;"), "佐藤\n");
    EXPECT_FALSE(fs::exists(backup_root() / "20100101")) << "the oldest backup went";
    EXPECT_FALSE(pf::hourglass_on());
}

TEST_F(Shutdown, AFailedCopyIsReportedAndLeavesNoFileUnderADatabasesName) {
    const fs::path old_data = pf / "DataBase" / "OldDATA.mdb";
    testsupport::write_file(old_data, std::string(8192, 'x'));  // no database any more
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    leave_free_pages(data);
    const std::string before = testsupport::read_file(data);
    const fs::path folder = Backup_Folder_Make();
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);

    Backup_Compact(folder.string());

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text.rfind("バックアップできませんでした。\n", 0), 0u) << script.shown()[0].text;
    EXPECT_NE(script.shown()[0].text.find("OldDATA.mdb"), std::string::npos) << script.shown()[0].text;
    EXPECT_FALSE(fs::exists(folder)) << "no copy is put in place without the others, and the empty folder goes";
    EXPECT_EQ(testsupport::read_file(data), before) << "nothing is compacted after a failed copy";
    EXPECT_EQ(testsupport::read_file(old_data), std::string(8192, 'x'));
    EXPECT_FALSE(pf::hourglass_on());
}

// Another terminal's program is killed in the middle of a save: its journal
// stays beside DATA.mdb, and part of the save is already in the file. Nobody
// opens the file before this terminal exits: the exit opens it as any
// writer does, so the cut-off save is rolled back, and backs up the shop as
// it was before that save, without a word.
TEST_F(Shutdown, AnExitAfterAClerkKilledMidSaveRollsTheSaveBackAndBacksUp) {
    const fs::path data = pf / "DataBase" / "DATA.mdb", journal = pf / "DataBase" / "DATA.mdb-journal";
    sql(data, "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (7, '花屋さん');");
    const std::string saved = sql(data, "SELECT count(*), sum(DNO) FROM T_URIAGE;");
    Close_Databases();
    const fs::path note = root.path() / "saving";
    const pid_t clerk = ::fork();
    if (clerk == 0) {
        platform::db::Database db(data);
        // A small cache: the save writes into the file before it commits.
        db.execute("PRAGMA cache_size = 4");
        auto save = db.begin(platform::db::TxMode::Immediate);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO T_URIAGE (DNO, BIKO) SELECT 4000000 + i, hex(randomblob(500)) FROM n");
        testsupport::write_file(note, "saving");
        for (;;) ::pause();
    }
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(note); }));
    ::kill(clerk, SIGKILL);
    testsupport::exit_code_of(clerk);
    ASSERT_GT(fs::file_size(journal), 0u) << "the killed save left its journal";

    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    exit_backup();

    for (const auto& shown : script.shown()) ADD_FAILURE() << shown.text;
    const fs::path backup = backup_root() / "20100115";
    ASSERT_TRUE(holds_backup(backup));
    EXPECT_EQ(sql(backup / "DATA.mdb", "SELECT count(*), sum(DNO) FROM T_URIAGE;"), saved)
        << "without the cut-off save";
    EXPECT_EQ(sql(backup / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 7;"), "花屋さん\n");
    EXPECT_FALSE(fs::exists(journal)) << "rolled back";
    EXPECT_EQ(sql(data, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sql(data, "SELECT count(*), sum(DNO) FROM T_URIAGE;"), saved);
}

TEST_F(Shutdown, TheWorkDatabaseLosesItsWorkRowsOnly) {
    const fs::path temp = pf / "DataBase" / "Temp.Mdb";
    sql(temp,
        "INSERT INTO W_SEIKYU DEFAULT VALUES; INSERT INTO W_SEIKYU DEFAULT VALUES;"
        "INSERT INTO T_URIAGE (DNO) VALUES (5);"
        "CREATE TABLE w_extra (x INTEGER); INSERT INTO w_extra VALUES (1);"
        "CREATE TABLE M_KEEP (x INTEGER); INSERT INTO M_KEEP VALUES (1);");
    leave_free_pages(temp);

    Work_Db_Clean();

    EXPECT_EQ(sql(temp, "SELECT count(*) FROM W_SEIKYU; SELECT count(*) FROM T_URIAGE;"), "0\n0\n");
    EXPECT_EQ(sql(temp, "SELECT count(*) FROM w_extra; SELECT count(*) FROM M_KEEP;"), "1\n1\n")
        << "names are matched in exact case, other tables are kept";
    EXPECT_EQ(free_pages(temp), "0\n");
    ASSERT_TRUE(fs::exists(pf / "Temp" / "Temp.Mdb")) << "the compacted copy in the Temp folder";
    EXPECT_EQ(sql(pf / "Temp" / "Temp.Mdb", "SELECT count(*) FROM W_SEIKYU;"), "0\n");
}

TEST_F(Shutdown, AWorkDatabaseThatCannotBeOpenedIsReportedAndTheShutDownGoesOn) {
    fs::remove(pf / "DataBase" / "Temp.Mdb");
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    Work_Db_Clean();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown()[0].text.find("Temp.Mdb"), std::string::npos);
}

}  // namespace
