// The whole run in a program folder of its own, with the program's event
// loop as main() runs it: start, some work, the exit button, "はい" in
// F_Exit, then the shut-down's backup, compaction and purge, and the end of
// the event loop. Results are read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/core/header.h"
#include "app/core/main_frame.h"
#include "app/core/shutdown.h"
#include "app/core/startup.h"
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
    int run_to_exit(const char* button = "Command1") {
        pf::DialogScript script;
        script.act([button](QWidget& dialog) { EXPECT_TRUE(pf::click_control(dialog, button)); });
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
    for (int day = 5; day <= 14; ++day) {
        fs::create_directories(backup_root() / ("201001" + std::string(day < 10 ? "0" : "") + std::to_string(day)));
    }
    ASSERT_EQ(Main(), std::nullopt);
    EXPECT_EQ(run_to_exit(), 0);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(backup_root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "20100106");
    EXPECT_EQ(names.back(), "20100115");
    EXPECT_TRUE(fs::exists(backup_root() / "20100115" / "DATA.mdb"));
}

TEST_F(Exit, ADatabaseFolderOutsideTheProgramFolderGetsAnEmptyDatedFolder) {
    const fs::path shop = root.path() / "Shop" / "Data";
    for (auto f : {program_fixture::DatabaseFile::Data, program_fixture::DatabaseFile::OldData,
                   program_fixture::DatabaseFile::Jftd}) {
        create_database(f, shop);
    }
    platform::registry::set_string(App_Key, "DbPath", shop.string());
    sql(pf / "DataBase" / "Temp.Mdb", "INSERT INTO W_SEIKYU DEFAULT VALUES;");
    ASSERT_EQ(Main(), std::nullopt);
    EXPECT_EQ(run_to_exit(), 0);
    ASSERT_TRUE(fs::is_directory(shop / "Backup" / "20100115"));
    EXPECT_TRUE(fs::is_empty(shop / "Backup" / "20100115"));
    EXPECT_EQ(sql(pf / "DataBase" / "Temp.Mdb", "SELECT count(*) FROM W_SEIKYU;"), "0\n")
        << "the work database is emptied all the same";
}

}  // namespace
