// The shop's databases at start-up: a database that cannot be opened or
// upgraded ends the start with "緊急ｴﾗｰ!!" and is left as it was; the
// remembered database folder is forgotten only when the shop's DATA.mdb is
// no database at all; a start on another DATA.mdb than the last one says
// which file it opens; an up-to-date file is not written by the start.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <functional>
#include <memory>

#include "app/core/program/startup.h"
#include "app/core/screens/main_frame.h"
#include "ordinary_user.h"
#include "platform/db/file_lock.h"
#include "platform/forms/dialog_script.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;
using program_fixture::DatabaseFile;

constexpr const char* Open_Failed_Text = "ﾃﾞｰﾀﾃﾞｰｽが開けませんので終了します。再度起動してﾃﾞｰﾀﾍﾞｰｽと接続して下さい。";
constexpr const char* Other_Database_Text = "☆☆☆ 前回とは別のﾃﾞｰﾀﾍﾞｰｽに接続します ☆☆☆";

// A file's bytes and its time of last change.
struct File_State {
    std::string bytes;
    fs::file_time_type changed;
    bool operator==(const File_State&) const = default;
};

class StartupDatabase : public program_fixture::ProgramFolder {
protected:
    // The shop's three files in a folder of their own, remembered in DbPath.
    fs::path shop_folder() {
        const fs::path shop = root.path() / "Shop" / "Data";
        for (DatabaseFile f : {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Jftd}) create_database(f, shop);
        platform::registry::set_string(App_Key, "DbPath", shop.string());
        return shop;
    }

    // Set back a day first, so that a write in the same second still shows.
    static File_State state_of(const fs::path& file) {
        return File_State{testsupport::read_file(file), fs::last_write_time(file)};
    }
    static void age(const fs::path& file) {
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(24));
    }

    // What a run leaves behind is cleared, for the next start in the same test.
    void end_run() {
        for (auto* s : pf::Screen::loaded_screens()) s->unload();
        settle();
        Close_Databases();
        Menu_Index = 0;
    }

    // The one message of a start that ended on `file`: the error naming the
    // file first, then the emergency text. The box names the file; its whole
    // path goes to the log with the library's own words.
    void expect_emergency(const pf::DialogScript& script, const fs::path& file) const {
        ASSERT_EQ(script.shown().size(), 1u);
        const pf::ShownDialog& box = script.shown()[0];
        EXPECT_EQ(box.kind, pf::DialogKind::MessageBox);
        EXPECT_EQ(box.title, "緊急ｴﾗｰ!!");
        const std::size_t named = box.text.find(file.filename().string());
        const std::size_t tail = box.text.find(std::string("\n\n") + Open_Failed_Text);
        EXPECT_EQ(box.text.find(file.string()), std::string::npos) << "no path on the screen: " << box.text;
        EXPECT_NE(log_text().find(file.string()), std::string::npos) << "the log has the path";
        EXPECT_NE(named, std::string::npos) << box.text;
        EXPECT_NE(tail, std::string::npos) << box.text;
        EXPECT_LT(named, tail) << "the error's description leads";
        EXPECT_EQ(box.text.substr(tail + 2), Open_Failed_Text);
        EXPECT_EQ(Main_Frame::Loaded(), nullptr) << "no frame";
    }

    std::string log_text() const { return testsupport::read_file(pf / Log_File_Name); }
};

// A holder of a database file; the file is free again when it is dropped.
using Holder = std::shared_ptr<void>;

// Another program's write transaction, by the sqlite3 shell.
Holder locked_by_another_program(const fs::path& file) {
    auto shell = std::make_shared<QProcess>();
    shell->start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string())});
    EXPECT_TRUE(shell->waitForStarted(10000));
    shell->write("BEGIN EXCLUSIVE;\n.print locked\n");
    while (!shell->canReadLine() && shell->waitForReadyRead(30000)) {}
    EXPECT_EQ(shell->readLine().trimmed().toStdString(), "locked");
    return Holder(shell.get(), [shell](void*) {
        shell->write("ROLLBACK;\n");
        shell->closeWriteChannel();
        shell->waitForFinished(30000);
    });
}

// Another program that has the file open, and has read it.
Holder opened_by_another_program(const fs::path& file) {
    auto shell = std::make_shared<QProcess>();
    shell->start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string())});
    EXPECT_TRUE(shell->waitForStarted(10000));
    shell->write("SELECT count(*) FROM sqlite_master;\n.print open\n");
    while (!shell->canReadLine() && shell->waitForReadyRead(30000)) {}
    shell->readLine();
    while (!shell->canReadLine() && shell->waitForReadyRead(30000)) {}
    EXPECT_EQ(shell->readLine().trimmed().toStdString(), "open");
    return Holder(shell.get(), [shell](void*) {
        shell->closeWriteChannel();
        shell->waitForFinished(30000);
    });
}

// A compaction of the file running in another copy of the program.
Holder being_compacted(const fs::path& file) {
    auto lock = std::make_shared<platform::db::FileLock>();
    EXPECT_EQ(lock->acquire(file, platform::db::FileLock::Kind::Exclusive), platform::db::FileLock::Result::Held);
    return lock;
}

// A folder the program may read but not write.
Holder read_only_folder(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    auto user = std::make_shared<program_fixture::Ordinary_User>();
    return Holder(user.get(), [user, folder](void*) mutable {
        user.reset();
        fs::permissions(folder, fs::perms::owner_all);
    });
}

// Such a start fails, but the shop's database is still the shop's: the next
// start must open it again rather than the installation's empty one.
TEST_F(StartupDatabase, ABusyOrUnwritableDataOrADamagedWorkFileKeepsTheShopsFolder) {
    const fs::path shop = shop_folder();
    const fs::path data = shop / "DATA.mdb";
    const fs::path temp = pf / "DataBase" / "Temp.Mdb";
    struct Case {
        const char* name;
        std::function<Holder()> make_trouble;
        fs::path named;  // the file the message names
    };
    const Case cases[] = {
        {"a damaged work file",
         [&] {
             testsupport::write_file(temp, std::string(4096, 'x'));
             return Holder();
         },
         temp},
        {"an emptied work file",
         [&] {
             testsupport::write_file(temp, "");
             return Holder();
         },
         temp},
        {"DATA.mdb locked by another program", [&] { return locked_by_another_program(data); }, data},
        {"DATA.mdb being compacted", [&] { return being_compacted(data); }, data},
        {"a database folder that may not be written", [&] { return read_only_folder(shop); }, data},
    };
    const std::string temp_bytes = testsupport::read_file(temp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::registry::set_string(App_Key, "DbPath", shop.string());
        age(data);
        const File_State before = state_of(data);
        {
            const Holder trouble = c.make_trouble();
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            EXPECT_EQ(Main(), 1);
            expect_emergency(script, c.named);
        }
        EXPECT_EQ(registry_value("DbPath"), shop.string()) << "the shop's folder is kept";
        EXPECT_TRUE(state_of(data) == before) << "DATA.mdb is left as it was";
        EXPECT_NE(log_text().find(c.named.string()), std::string::npos) << "and the log says why";
        end_run();
        testsupport::write_file(temp, temp_bytes);
    }
    // With the trouble gone the shop's database opens again.
    pf::DialogScript script;
    EXPECT_EQ(Main(), std::nullopt);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(Data_Mdb_Path, data.string());
}

TEST_F(StartupDatabase, ADataFileThatIsNoDatabaseIsLeftAsItWasAndItsFolderForgotten) {
    const fs::path shop = shop_folder();
    const std::pair<const char*, std::string> cases[] = {
        {"zero bytes", ""},
        {"no database", std::string(4096, 'x')},
        {"text", "DATA.mdb was copied here by mistake\n"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        platform::registry::set_string(App_Key, "DbPath", shop.string());
        testsupport::write_file(shop / "DATA.mdb", content);
        age(shop / "DATA.mdb");
        const File_State before = state_of(shop / "DATA.mdb");
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_EQ(Main(), 1);
        expect_emergency(script, shop / "DATA.mdb");
        EXPECT_TRUE(state_of(shop / "DATA.mdb") == before);
        EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
        end_run();
    }
}

// The installation always has an empty DATA.mdb in <program folder>/
// DataBase: after DbPath was reset, the next start opens it, and says so.
TEST_F(StartupDatabase, AStartOnAnotherDataMdbThanLastTimeSaysWhichFileItOpens) {
    for (const bool worked_before : {true, false}) {
        SCOPED_TRACE(worked_before ? "after a start on the shop's database" : "on the first start");
        platform::registry::delete_value(App_Key, "LastDataMdb");
        fs::remove_all(root.path() / "Shop");
        const fs::path shop = shop_folder();
        if (worked_before) {
            pf::DialogScript script;
            ASSERT_EQ(Main(), std::nullopt);
            EXPECT_TRUE(script.shown().empty()) << "the first start has nothing to compare with";
            end_run();
        }
        testsupport::write_file(shop / "DATA.mdb", "");  // its contents lost
        {
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            ASSERT_EQ(Main(), 1);
            end_run();
        }
        {
            pf::DialogScript script;
            script.act([](QWidget& box) {
                EXPECT_EQ(Main_Frame::Loaded(), nullptr) << "told before the program is up";
                pf::click_button_with_text(box, "OK");
            });
            ASSERT_EQ(Main(), std::nullopt);
            ASSERT_EQ(script.shown().size(), 1u);
            const pf::ShownDialog& box = script.shown()[0];
            EXPECT_EQ(box.kind, pf::DialogKind::MessageBox);
            EXPECT_EQ(box.text, std::string(Other_Database_Text) +
                                    "\n\n接続先 = " + (pf / "DataBase" / "DATA.mdb").string() +
                                    "\n前回の接続先 = " + (shop / "DATA.mdb").string());
            EXPECT_EQ(Data_Mdb_Path, (pf / "DataBase" / "DATA.mdb").string());
            end_run();
        }
        {
            pf::DialogScript script;
            ASSERT_EQ(Main(), std::nullopt);
            EXPECT_TRUE(script.shown().empty()) << "told once";
            end_run();
        }
    }
}

TEST_F(StartupDatabase, AnUpToDateStartWritesNoDatabaseFile) {
    ASSERT_EQ(Main(), std::nullopt);  // the first start makes the settings row
    end_run();
    const char* files[] = {"DATA.mdb", "OldDATA.mdb", "Temp.Mdb", "JFTD.mdb", "Zip.mdb"};
    std::vector<File_State> before;
    for (const char* file : files) {
        age(pf / "DataBase" / file);
        before.push_back(state_of(pf / "DataBase" / file));
    }
    ASSERT_EQ(Main(), std::nullopt);
    end_run();
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_TRUE(state_of(pf / "DataBase" / files[i]) == before[i]) << files[i];
    }
}

// DATA.mdb and OldDATA.mdb were turned to write-ahead logging by another
// program, which still has OldDATA.mdb open, a save in the log of each. The
// start turns DATA.mdb back to the rollback journal the program works in,
// its save carried into the file, and says so in the log; OldDATA.mdb,
// which another program has open, stays as it is, and the log says so.
// Nothing is shown.
TEST_F(StartupDatabase, AFileTurnedToWriteAheadLoggingIsTurnedBackWhereNobodyElseHasItOpen) {
    const fs::path data = pf / "DataBase" / "DATA.mdb", old = pf / "DataBase" / "OldDATA.mdb";
    for (const fs::path& file : {data, old})
        ASSERT_EQ(sql(file, "PRAGMA journal_mode = WAL; INSERT INTO T_URIAGE (DNO, BIKO) VALUES (8000001, '保存');"),
                  "wal\n");
    const Holder elsewhere = opened_by_another_program(old);
    pf::DialogScript script;
    ASSERT_EQ(Main(), std::nullopt);
    end_run();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(sql(data, "PRAGMA journal_mode; SELECT BIKO FROM T_URIAGE WHERE DNO = 8000001;"), "delete\n保存\n");
    EXPECT_FALSE(fs::exists(pf / "DataBase" / "DATA.mdb-wal"));
    EXPECT_EQ(sql(old, "PRAGMA journal_mode; SELECT BIKO FROM T_URIAGE WHERE DNO = 8000001;"), "wal\n保存\n");
    const std::string log = log_text();
    EXPECT_NE(log.find("turned back from write-ahead logging to the rollback journal: " + data.string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("left in write-ahead logging"), std::string::npos) << log;
    EXPECT_NE(log.find(old.string()), std::string::npos) << log;
}

TEST_F(StartupDatabase, AnUpgradeThatFailsTakesTheEmergencyRoadAndLeavesTheFileAsItWas) {
    // An archive that lacks the slips' table: its upgrade cannot work.
    const fs::path old_data = pf / "DataBase" / "OldDATA.mdb";
    fs::remove(old_data);
    sql(old_data, "CREATE TABLE unrelated (x INTEGER); INSERT INTO unrelated VALUES (1);");
    // A DATA.mdb from before the later columns, upgraded first.
    sql(pf / "DataBase" / "DATA.mdb", "ALTER TABLE M_SHOHIN DROP COLUMN PRTFLG;");
    age(old_data);
    const File_State before = state_of(old_data);

    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Main(), 1);
    expect_emergency(script, old_data);
    EXPECT_TRUE(state_of(old_data) == before);
    EXPECT_EQ(sql(old_data, "SELECT name FROM sqlite_master;"), "unrelated\n");
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
    EXPECT_EQ(
        sql(pf / "DataBase" / "DATA.mdb", "SELECT count(*) FROM pragma_table_info('M_SHOHIN') WHERE name = 'PRTFLG';"),
        "1\n")
        << "the file upgraded before keeps its upgrade";
}

}  // namespace
