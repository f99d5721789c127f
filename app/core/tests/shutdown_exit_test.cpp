// The whole run in a program folder of its own, with the program's event
// loop as main() runs it: start, some work, the exit button, "はい" in
// F_Exit, then the shut-down's backup, compaction and purge, and the end of
// the event loop. Results are read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/core/program/header.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "app/core/screens/main_frame.h"
#include "platform/db/database.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

class Exit : public program_fixture::ProgramFolder {
protected:
    // Presses the exit button once the event loop runs, answers F_Exit with
    // `button`, and returns the loop's exit status (99: it never ended).
    // `messages` message boxes of the shut-down are answered with OK.
    int run_to_exit(const char* button = "Command1", int messages = 0) {
        pf::DialogScript script;
        script.act([button](QWidget& dialog) { EXPECT_TRUE(pf::click_control(dialog, button)); });
        for (int i = 0; i < messages; ++i) script.answer(pf::MsgResult::Ok);
        QTimer::singleShot(0, [] { pf::simulate::mouse_click(pf::find_control(Header::Loaded(), "Exit")); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(pf::simulate::kPatienceMs);
        const int status = QCoreApplication::exec();
        EXPECT_EQ(script.unanswered(), 0u);
        return status;
    }
    fs::path backup_root() const { return pf / "DataBase" / "Backup"; }

    // Ten whole backups of earlier exits, 1 to 10 January 2010, in `backups`.
    std::vector<std::string> make_ten_whole_backups(const fs::path& backups, const fs::path& from) {
        std::vector<std::string> names;
        for (int day = 1; day <= 10; ++day) {
            names.push_back("201001" + std::string(day < 10 ? "0" : "") + std::to_string(day));
            make_whole_backup(backups / names.back(), from);
        }
        return names;
    }
    // Each of `names` still holds its own whole backup, and nothing else is there.
    void expect_only_backups(const fs::path& backups, const std::vector<std::string>& names) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(backups)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, names);
        for (const std::string& name : names) {
            EXPECT_EQ(sql(backups / name / "DATA.mdb", "SELECT name FROM backup_of;"), name + "\n") << name;
            for (const char* db : {"OldDATA.mdb", "JFTD.mdb"}) EXPECT_TRUE(fs::exists(backups / name / db)) << name;
        }
    }
};

TEST_F(Exit, YesEndsTheProgramWithABackupAndAnEmptiedWorkDatabase) {
    ASSERT_EQ(Main(), std::nullopt);
    // Work as the screens do it, through the program's open database files.
    Data_Db().execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (?, ?)", {std::int64_t{12}, std::string("花子")});
    Temp_Db().execute("INSERT INTO W_SEIKYU DEFAULT VALUES");
    Temp_Db().execute("INSERT INTO T_URIAGE (DNO) VALUES (?)", {std::int64_t{99}});
    Header::Loaded()->Main_Menu_Click(8);  // the exit comes from another entry than the slip entry

    EXPECT_EQ(run_to_exit(), 0);
    EXPECT_EQ(Program_End_Status(), 0);
    settle();
    EXPECT_EQ(Main_Frame::Loaded(), nullptr);
    EXPECT_TRUE(pf::Screen::loaded_screens().empty()) << "every screen closed, the hidden slip entry too";

    const fs::path backup = backup_root() / "20100115";
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) {
        ASSERT_TRUE(fs::exists(backup / db)) << db;
        EXPECT_EQ(sql(backup / db, "PRAGMA integrity_check;"), "ok\n") << db;
    }
    EXPECT_EQ(sql(backup / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 12;"), "花子\n");
    EXPECT_EQ(sql(pf / "DataBase" / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 12;"), "花子\n")
        << "nothing is lost";
    EXPECT_EQ(sql(pf / "DataBase" / "Temp.Mdb", "SELECT count(*) FROM W_SEIKYU; SELECT count(*) FROM T_URIAGE;"),
              "0\n0\n");
    EXPECT_FALSE(platform::db::Database::in_use(pf / "DataBase" / "DATA.mdb")) << "the files are closed";
}

TEST_F(Exit, TheEleventhExitRemovesTheOldestBackup) {
    std::vector<std::string> kept = make_ten_whole_backups(backup_root(), pf / "DataBase");
    kept.erase(kept.begin());
    ASSERT_EQ(Main(), std::nullopt);
    EXPECT_EQ(run_to_exit(), 0);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(backup_root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "20100102");
    EXPECT_EQ(names.back(), "20100115");
    EXPECT_TRUE(fs::exists(backup_root() / "20100115" / "DATA.mdb"));
    fs::remove_all(backup_root() / "20100115");
    expect_only_backups(backup_root(), kept);
}

// Ten exits with the database folder outside the program folder once left
// ten empty dated folders and no backup at all.
TEST_F(Exit, ADatabaseFolderOutsideTheProgramFolderKeepsItsBackups) {
    const fs::path shop = root.path() / "Shop" / "Data";
    for (auto f : {program_fixture::DatabaseFile::Data, program_fixture::DatabaseFile::OldData,
                   program_fixture::DatabaseFile::Jftd}) {
        create_database(f, shop);
    }
    const std::vector<std::string> earlier = make_ten_whole_backups(shop / "Backup", shop);
    platform::registry::set_string(App_Key, "DbPath", shop.string());
    for (int exit = 0; exit < 10; ++exit) {
        sql(pf / "DataBase" / "Temp.Mdb", "INSERT INTO W_SEIKYU DEFAULT VALUES;");
        platform::clock::set_now(platform::clock::DateTime{2010, 1, 15 + exit, 18, 0, 0});
        ASSERT_EQ(Main(), std::nullopt);
        ASSERT_EQ(run_to_exit(), 0);
        EXPECT_EQ(sql(pf / "DataBase" / "Temp.Mdb", "SELECT count(*) FROM W_SEIKYU;"), "0\n")
            << "the work database is emptied all the same";
    }
    expect_only_backups(shop / "Backup", earlier);
}

// A backup that fails at every exit (JFTD.mdb is damaged; the start does
// not read it) once pushed out one real backup per exit: each failure is
// shown, no copy is put in place without the others (the folder, left
// empty, goes), and the ten whole backups remain.
TEST_F(Exit, ABackupThatKeepsFailingRemovesNoBackup) {
    const std::vector<std::string> earlier = make_ten_whole_backups(backup_root(), pf / "DataBase");
    testsupport::write_file(pf / "DataBase" / "JFTD.mdb", std::string(8192, 'x'));
    for (int exit = 0; exit < 3; ++exit) {
        platform::clock::set_now(platform::clock::DateTime{2010, 1, 15 + exit, 18, 0, 0});
        ASSERT_EQ(Main(), std::nullopt);
        ASSERT_EQ(run_to_exit("Command1", 1), 0) << "the failure is shown";
        const fs::path failed = backup_root() / ("201001" + std::to_string(15 + exit));
        EXPECT_FALSE(fs::exists(failed)) << "no copy is put in place without the others; the empty folder goes";
    }
    expect_only_backups(backup_root(), earlier);
}

}  // namespace
