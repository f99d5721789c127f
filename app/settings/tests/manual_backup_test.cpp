// The manual backup into "<chosen folder>/Orvane/yyyymmdd": copies that pass
// the sqlite3 program's integrity check and hold the sources' rows, a
// second run of the day replacing them, failures that leave no half-written
// file under a database's name, and the backup screen's folder choice,
// question and messages.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "app/core/data/database_paths.h"
#include "app/core/tests/logging_terminal.h"
#include "app/core/tests/moving_clerk.h"
#include "app/core/tests/saving_clerk.h"
#include "app/core/tests/small_disk.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/f_backup.h"
#include "app/settings/manual_backup.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const Date Day{std::chrono::year(2010), std::chrono::month(1), std::chrono::day(15)};

class ManualBackupTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        data_sql(
            "INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (1, '花子'), (2, '太郎');"
            "INSERT INTO T_URIAGE (DNO, TDNAME, HTDATE) VALUES (1001, '花子', '2010-01-10');");
        old_sql("INSERT INTO T_URIAGE (DNO, TDNAME, HTDATE) VALUES (901, '古い', '2008-01-10');");
    }

    // Everything a file holds, as the sqlite3 program writes it out.
    static std::string dump(const fs::path& file) { return sql(file, ".dump"); }
    static std::string integrity(const fs::path& file) { return sql(file, "PRAGMA integrity_check;"); }
    static Lines listing(const fs::path& folder) {
        Lines names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir medium{"medium"};
    fs::path dated() const { return medium.path() / "Orvane" / "20100115"; }
};

TEST_F(ManualBackupTest, TheFolderIsTheChosenOneThenOrvaneThenTheDate) {
    const Date april{std::chrono::year(2010), std::chrono::month(4), std::chrono::day(5)};
    EXPECT_EQ(Manual_Backup_Folder("/media/stick", april), "/media/stick/Orvane/20100405");
    EXPECT_EQ(Manual_Backup_Folder("/", Day), "/Orvane/20100115");
}

TEST_F(ManualBackupTest, CopiesPassTheIntegrityCheckHoldTheSourcesRowsAndAreReplacedTheSameDay) {
    Close_Databases();
    const Lines database_folder = listing(data_mdb().parent_path());
    Manual_Backup(medium.path().string(), Day);

    EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"}));
    for (const char* name : {"DATA.mdb", "OldDATA.mdb"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(integrity(dated() / name), "ok\n");
        EXPECT_EQ(dump(dated() / name), dump(data_mdb().parent_path() / name));
    }

    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (3, '次郎');");
    old_sql("DELETE FROM T_URIAGE;");
    Manual_Backup(medium.path().string(), Day);
    EXPECT_EQ(sql(dated() / "DATA.mdb", "SELECT TDNAME FROM M_TODOKE ORDER BY TDCD;"), "花子\n太郎\n次郎\n");
    EXPECT_EQ(sql(dated() / "OldDATA.mdb", "SELECT count(*) FROM T_URIAGE;"), "0\n");
    EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"}));
    EXPECT_EQ(listing(medium.path() / "Orvane"), Lines{"20100115"});
    // Opening a file marks it in use with a sidecar beside it; nothing else
    // appears there.
    Lines after = listing(data_mdb().parent_path());
    std::erase_if(after, [](const std::string& name) { return name.ends_with("-lock"); });
    EXPECT_EQ(after, database_folder) << "the database folder is only read";
}

TEST_F(ManualBackupTest, AFailedCopyLeavesNoHalfFileUnderADatabasesName) {
    Close_Databases();
    Manual_Backup(medium.path().string(), Day);
    const std::string earlier_archive = dump(dated() / "OldDATA.mdb");
    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (3, '次郎');");

    // The archive is damaged: the earlier pair stays as it was, DATA.mdb
    // too (a pair of two moments could hold a slip twice).
    const fs::path archive = old_mdb();
    fs::rename(archive, archive.string() + ".kept");
    testsupport::write_file(archive, std::string(8192, 'x'));
    EXPECT_ANY_THROW(Manual_Backup(medium.path().string(), Day));
    EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"}));
    EXPECT_EQ(sql(dated() / "DATA.mdb", "SELECT count(*) FROM M_TODOKE;"), "2\n");
    EXPECT_EQ(dump(dated() / "OldDATA.mdb"), earlier_archive);
    fs::remove(archive);
    fs::rename(archive.string() + ".kept", archive);

    // The last step, putting the checked copies in place, cannot be done
    // for one of them: neither is put in place, the copies go.
    const testsupport::TempDir other("medium");
    const fs::path blocked = other.path() / "Orvane" / "20100115" / "OldDATA.mdb";
    fs::create_directories(blocked / "in the way");
    EXPECT_ANY_THROW(Manual_Backup(other.path().string(), Day));
    EXPECT_EQ(listing(blocked.parent_path()), (Lines{"OldDATA.mdb"}));
    EXPECT_TRUE(fs::is_directory(blocked / "in the way"));

    // A medium that is not there: nothing is made in its place.
    const fs::path missing = medium.path() / "not mounted";
    EXPECT_ANY_THROW(Manual_Backup(missing.string(), Day));
    EXPECT_FALSE(fs::exists(missing));
}

// The database folder as the installer lays it out, on a small disk of its
// own. A backup onto a roomy medium is made while that disk has room for a
// fifth of the shop's files, and writes nothing there: the copies are made
// on the medium, and compacted there when a third of the slips were
// deleted. A medium without the room the backup takes is told with its
// folder and the MB missing, before anything is written onto it; the
// database disk is not written.
TEST_F(ManualBackupTest, ABackupNeedsRoomOnlyOnItsMediumAndIsToldWhatItLacks) {
    struct Case {
        const char* name;
        bool small_medium;
        bool slips_deleted;  // DATA.mdb worth compacting
    };
    const Case cases[] = {{"a roomy medium, the database disk short", false, false},
                          {"a roomy medium, the database disk short, a database worth compacting", false, true},
                          {"a medium with little room", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close_Databases();
        const testsupport::TempDir scratch("small disk");
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Database_Disk(pf, 32 << 20, scratch.path(), [&]() -> std::string {
                data_sql(
                    "INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (1, '花子');"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                    " INSERT INTO T_URIAGE (DNO, BIKO) SELECT 3000000 + i, hex(randomblob(500)) FROM n;");
                if (c.slips_deleted) data_sql("DELETE FROM T_URIAGE WHERE DNO % 3 = 0;");
                const fs::path base = data_mdb().parent_path();
                const std::uintmax_t files = fs::file_size(data_mdb()) + fs::file_size(old_mdb());
                testsupport::write_file(base / "other files",
                                        std::string(program_fixture::Free_Room(base) - files / 5, 'x'));
                const Lines database_folder = listing(base);
                const std::uintmax_t free_before = program_fixture::Free_Room(base);
                std::string faults;
                const auto fault = [&](const std::string& what) { faults += what + "\n"; };
                if (!c.small_medium) {
                    Manual_Backup(medium.path().string(), Day);
                    if (listing(dated()) != Lines{"DATA.mdb", "OldDATA.mdb"}) fault("not the two copies");
                    for (const char* name : {"DATA.mdb", "OldDATA.mdb"})
                        if (dump(dated() / name) != dump(base / name)) fault(std::string(name) + " differs");
                    if (c.slips_deleted && fs::file_size(dated() / "DATA.mdb") > fs::file_size(data_mdb()) * 4 / 5)
                        fault("the copy of DATA.mdb is not compacted");
                } else {
                    // The medium has room for half the two files.
                    const fs::path small = scratch.path() / "stick";
                    fs::create_directories(small);
                    if (!testsupport::see_small_disk(small, files / 2)) return "no second small disk";
                    try {
                        Manual_Backup(small.string(), Day);
                        fault("the backup was made");
                    } catch (const std::exception& e) {
                        const std::string text = e.what();
                        for (const std::string& part : {"空き容量が足りません。（" + small.string(),
                                                        std::string("あと "), std::string(" MB 必要です。")})
                            if (text.find(part) == std::string::npos) fault("the message lacks " + part + ": " + text);
                    }
                    const fs::path folder = small / "Orvane" / "20100115";
                    if (fs::exists(folder) && !listing(folder).empty())
                        fault("written onto the medium: " + ::testing::PrintToString(listing(folder)));
                }
                // Opening a file marks it in use with a sidecar beside it.
                Lines after = listing(base);
                std::erase_if(after, [](const std::string& name) { return name.ends_with("-lock"); });
                if (after != database_folder) fault("the database folder changed: " + ::testing::PrintToString(after));
                if (program_fixture::Free_Room(base) != free_before) fault("the database disk was written");
                return faults;
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// Backups of a DATA.mdb of some 50 MB taken while another terminal saves
// slips without a pause: each copy is whole and a state the clerk
// committed, and none of the clerk's saves fails.
TEST_F(ManualBackupTest, CopiesTakenWhileAnotherTerminalSavesAreWhole) {
    Close_Databases();
    program_fixture::Fill_With_Old_Slips(data_mdb());
    const testsupport::TempDir notes("clerk");
    program_fixture::Saving_Clerk clerk(data_mdb(), notes.path() / "failed");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("backup " + std::to_string(run + 1));
        ASSERT_TRUE(clerk.save_more()) << clerk.stop();
        Manual_Backup(medium.path().string(), Day);
        EXPECT_EQ(program_fixture::Copy_Faults(dated() / "DATA.mdb"), "");
    }
    EXPECT_EQ(clerk.stop(), "");
    EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"}));
}

// Another terminal moves slips between DATA.mdb and OldDATA.mdb without a
// pause: each backup holds both files as they were at one moment, every
// slip in exactly one of them.
TEST_F(ManualBackupTest, PairsTakenWhileAnotherTerminalMovesSlipsHoldEachSlipOnce) {
    Close_Databases();
    constexpr std::int64_t slips = 20000;
    program_fixture::Add_Slips_To_Move(data_mdb(), slips);
    const testsupport::TempDir notes("clerk");
    program_fixture::Moving_Clerk clerk(data_mdb(), notes.path() / "failed");
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("backup " + std::to_string(run + 1));
        ASSERT_TRUE(clerk.move_more()) << clerk.stop();
        Manual_Backup(medium.path().string(), Day);
        EXPECT_EQ(program_fixture::Pair_Faults(dated() / "DATA.mdb", dated() / "OldDATA.mdb", slips), "");
    }
    EXPECT_EQ(clerk.stop(), "");
}

// DATA.mdb was turned to write-ahead logging by another program, and
// another terminal holds it open with 750 saves still in its log, saves
// that changed slips and saves that added slips: the backup holds every
// save, as a file of the rollback journal that needs no log beside it, and
// the live file keeps every save once the terminal lets it go.
TEST_F(ManualBackupTest, ABackupOfAFileInWriteAheadLoggingHoldsEverySaveItsLogHolds) {
    const testsupport::TempDir notes("terminal");
    for (const auto kind : {program_fixture::Logged_Saves_Kind::Changing_Slips,
                            program_fixture::Logged_Saves_Kind::New_Slips}) {
        SCOPED_TRACE(kind == program_fixture::Logged_Saves_Kind::Changing_Slips ? "changing slips" : "new slips");
        Close_Databases();
        program_fixture::Logging_Terminal terminal(data_mdb(), kind, notes.path() / "failed");
        ASSERT_EQ(terminal.saved(), "");
        Manual_Backup(medium.path().string(), Day);
        EXPECT_EQ(terminal.faults(dated() / "DATA.mdb"), "");
        EXPECT_EQ(sql(dated() / "DATA.mdb", "PRAGMA journal_mode;"), "delete\n");
        EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"})) << "no log beside it";
        EXPECT_EQ(terminal.let_go(), "");
        EXPECT_EQ(terminal.faults(data_mdb()), "") << "the live file";
    }
}

// Two terminals back up onto one medium at the same moment, eight times:
// each backup succeeds, and the folder holds one whole pair and nothing
// else. Both used to write their copies under one passing name.
TEST_F(ManualBackupTest, TwoTerminalsBackingUpOntoOneMediumAtOnceBothSucceed) {
    Close_Databases();
    program_fixture::Add_Slips_To_Move(data_mdb(), 20000);
    const testsupport::TempDir notes("terminals");
    auto* go = static_cast<std::atomic<bool>*>(
        ::mmap(nullptr, sizeof(std::atomic<bool>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(go, MAP_FAILED);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        new (go) std::atomic<bool>(false);
        pid_t terminals[2];
        for (int t = 0; t < 2; ++t) {
            const fs::path note = notes.path() / ("terminal " + std::to_string(t));
            terminals[t] = ::fork();
            if (terminals[t] == 0) {
                int status = 0;
                while (!go->load()) {}
                try {
                    Manual_Backup(medium.path().string(), Day);
                } catch (const std::exception& e) {
                    testsupport::write_file(note, e.what());
                    status = 1;
                }
                ::_exit(status);
            }
        }
        go->store(true);
        for (int t = 0; t < 2; ++t) {
            const fs::path note = notes.path() / ("terminal " + std::to_string(t));
            EXPECT_EQ(testsupport::exit_code_of(terminals[t]), 0)
                << (fs::exists(note) ? testsupport::read_file(note) : std::string());
            fs::remove(note);
        }
        EXPECT_EQ(listing(dated()), (Lines{"DATA.mdb", "OldDATA.mdb"}));
        EXPECT_EQ(program_fixture::Pair_Faults(dated() / "DATA.mdb", dated() / "OldDATA.mdb", 20000), "");
    }
    ::munmap(go, sizeof(std::atomic<bool>));
}

class FBackupTest : public ManualBackupTest {
protected:
    void open() {
        Close_Databases();
        screen_ = new F_Backup;
        screen_->show_modeless();
        ASSERT_TRUE(sim::wait_active(screen_));
        settle();
    }
    std::string folder_text() const { return screen_->control_as<QLineEdit>("Drive1")->text().toStdString(); }
    std::string note() const { return screen_->control_as<QLabel>("o_Cap")->text().toStdString(); }
    void choose(const fs::path& folder) {
        pf::DialogScript script;
        script.choose_file(folder.string());
        sim::mouse_click(screen_->control("Drive1_Choose"));
        settle();
        EXPECT_EQ(script.steps_left(), 0u);
    }
    // Runs the backup with the question answered (0 "はい", 1 "いいえ").
    std::string run(int button, std::string* error = nullptr) {
        pf::DialogScript script;
        std::string question;
        answer(script, button, &question);
        if (error) balloon(script, error);
        sim::mouse_click(screen_->control("Command2"));
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(script.steps_left(), 0u);
        return question;
    }

    F_Backup* screen_ = nullptr;
};

TEST_F(FBackupTest, TheChosenFolderGetsTheDatedCopiesAfterTheQuestion) {
    open();
    EXPECT_EQ(folder_text(), pf.parent_path().string())
        << "starts beside the program folder, where the program's drive was";
    EXPECT_EQ(note(), "※　実行中はＰＣの操作をしないで下さい。");

    choose(medium.path());
    EXPECT_EQ(folder_text(), medium.path().string());
    EXPECT_EQ(run(1), "ﾃﾞｰﾀをﾊﾞｯｸｱｯﾌﾟします。\nﾊﾞｯｸｱｯﾌﾟ先は [" + dated().string() + "] ﾌｫﾙﾀﾞ内です。");
    EXPECT_TRUE(listing(medium.path()).empty()) << "いいえ makes nothing";

    run(0);
    EXPECT_EQ(note(), "正常終了しました。");
    EXPECT_TRUE(screen_->isEnabled());
    EXPECT_EQ(integrity(dated() / "DATA.mdb"), "ok\n");
    EXPECT_EQ(dump(dated() / "OldDATA.mdb"), dump(old_mdb()));

    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(screen_->grab().toImage().save(QString::fromStdString((shots / "f_backup.png").string())));
}

TEST_F(FBackupTest, AFailureIsToldAndTheScreenStaysUsable) {
    open();
    const fs::path missing = medium.path() / "not mounted";
    choose(missing);
    std::string error;
    run(0, &error);
    std::erase(error, '\r');
    std::erase(error, '\n');
    EXPECT_NE(error.find("バックアップ先のフォルダが見つかりません。"), std::string::npos) << error;
    EXPECT_NE(error.find("not mounted"), std::string::npos) << error;
    EXPECT_EQ(note(), "※　実行中はＰＣの操作をしないで下さい。");
    EXPECT_TRUE(screen_->isEnabled());
    EXPECT_FALSE(fs::exists(missing));

    // A failure on the medium names the backup folder, not the shop's own
    // database file the copy was taken from.
    fs::create_directories(dated() / "OldDATA.mdb" / "in the way");
    choose(medium.path());
    error.clear();
    run(0, &error);
    std::erase(error, '\r');
    std::erase(error, '\n');
    EXPECT_NE(error.find("（バックアップ先：" + dated().string() + "）"), std::string::npos) << error;
    EXPECT_EQ(error.find("（OldDATA.mdb）"), std::string::npos) << error;
    EXPECT_TRUE(screen_->isEnabled());
}

}  // namespace
