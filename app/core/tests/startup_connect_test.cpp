// The database connection at start-up: where the database folder and the
// work-database folder are found, what is stored in DbPath, the path
// globals, and the working folders made.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>

#include "app/core/program/startup.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;
using program_fixture::DatabaseFile;

// Exact title expected on the open-file dialog that asks for the shop's database; tests compare it
// with the recorded dialog's title.
constexpr const char* Data_Dialog_Title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (DATA.MDBを選択して下さい)";
// Title of the dialog shown when no Temp.Mdb is found; only the cancel test checks it.
constexpr const char* Temp_Dialog_Title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (Temp.MDBを選択して下さい)";
// Text of the message box that follows a cancelled dialog; the scripts close it with Ok.
constexpr const char* Connection_Needed = "☆☆☆ ﾃﾞｰﾀﾍﾞｰｽとの接続が必要です ☆☆☆";

// Builds on ProgramFolder, which provides root, pf, create_database and registry_value as used
// below.
class DbConnect : public program_fixture::ProgramFolder {
protected:
    // The shop's files elsewhere: a folder holding only DATA.mdb.
    fs::path shop_folder() {
        // The folder is under root rather than pf, so it is outside the program folder and can
        // only be reached through DbPath or a dialog.
        const fs::path folder = root.path() / "Shop" / "Data";
        create_database(DatabaseFile::Data, folder);
        return folder;
    }
    // Turns a path into text so it can be compared with the std::string globals and registry
    // values.
    std::string p(const fs::path& path) const { return path.string(); }
};

TEST_F(DbConnect, FirstStartFindsDataBaseFolderAndSetsEveryPath) {
    // A script with no answers queued; shown() records any dialog DB_Connect opens, and this test
    // expects none.
    pf::DialogScript script;  // no dialog expected
    ASSERT_TRUE(DB_Connect());
    EXPECT_TRUE(script.shown().empty());
    // With no DbPath stored, the DataBase folder under pf is found and written to the registry,
    // with no trailing separator.
    EXPECT_EQ(registry_value("DbPath"), p(pf / "DataBase"));

    const std::string db = p(pf / "DataBase");
    // Each pair holds a global's address and its expected text. The database files come from the
    // DbPath folder, and the working folders come from pf. Temp.Mdb keeps its capital M, and each
    // Ado_Conn_ value equals the matching file path.
    const std::pair<const std::string*, std::string> globals[] = {
        {&Db_Folder, db},
        {&Data_Mdb_Path, db + "/DATA.mdb"},
        {&OldData_Mdb_Path, db + "/OldDATA.mdb"},
        {&Jftd_Mdb_Path, db + "/JFTD.mdb"},
        {&Temp_Mdb_Path, db + "/Temp.Mdb"},
        {&Zip_Mdb_Path, db + "/Zip.mdb"},
        {&Format_Folder, p(pf) + "/Folivra/Format/"},
        {&Report_Data_Folder, p(pf) + "/Folivra/Data"},
        {&Jftd_Folder, p(pf) + "/JFTD"},
        {&Temp_Folder, p(pf) + "/Temp"},
        {&Ado_Conn_Data, db + "/DATA.mdb"},
        {&Ado_Conn_OldData, db + "/OldDATA.mdb"},
        {&Ado_Conn_Temp, db + "/Temp.Mdb"},
        {&Ado_Conn_Jftd, db + "/JFTD.mdb"},
        {&Ado_Conn_Zip, db + "/Zip.mdb"},
    };
    // The pointer is dereferenced here, so the check reads each global as DB_Connect left it.
    for (const auto& [global, expected] : globals) EXPECT_EQ(*global, expected);
    // If a check fails, the streamed name shows which working folder is missing.
    for (const char* folder : {"JFTD", "Temp", "Folivra/Data"}) EXPECT_TRUE(fs::is_directory(pf / folder)) << folder;
}

TEST_F(DbConnect, WithoutDataBaseFolderTheProgramFolderIsUsed) {
    // With DataBase gone, pf itself is the fallback folder, so DATA and Temp are both created
    // there.
    fs::remove_all(pf / "DataBase");
    for (DatabaseFile f : {DatabaseFile::Data, DatabaseFile::Temp}) create_database(f, pf);
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(registry_value("DbPath"), p(pf));
    EXPECT_EQ(Data_Mdb_Path, p(pf / "DATA.mdb"));
    EXPECT_EQ(Temp_Mdb_Path, p(pf / "Temp.Mdb"));
}

TEST_F(DbConnect, AStoredFolderWithDataIsUsedWithoutBeingWrittenAgain) {
    const fs::path shop = shop_folder();
    platform::registry::set_string(App_Key, "DbPath", p(shop));
    // The registry file's bytes are taken before the call; if they are unchanged afterwards,
    // DbPath was not written again.
    const std::string before = testsupport::read_file(platform::registry::file_of(App_Key));
    pf::DialogScript script;
    ASSERT_TRUE(DB_Connect());
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(Data_Mdb_Path, p(shop / "DATA.mdb"));
    EXPECT_EQ(OldData_Mdb_Path, p(shop / "OldDATA.mdb"));
    // Temp.Mdb is still taken from pf/DataBase and not from the stored shop folder, because the
    // work database is looked up separately.
    EXPECT_EQ(Temp_Mdb_Path, p(pf / "DataBase" / "Temp.Mdb")) << "the work database stays with the program";
    EXPECT_EQ(testsupport::read_file(platform::registry::file_of(App_Key)), before);
}

TEST_F(DbConnect, BlanksInDbPathCountAsEmpty) {
    // Three spaces are treated like no value, so the default DataBase folder is found and stored.
    platform::registry::set_string(App_Key, "DbPath", "   ");
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(registry_value("DbPath"), p(pf / "DataBase"));
}

TEST_F(DbConnect, AStoredFolderWithoutDataAsksAndStoresTheChosenFolder) {
    const fs::path shop = shop_folder();
    // DbPath names a folder that does not exist, so no DATA.mdb is found there and the open-file
    // dialog is shown.
    platform::registry::set_string(App_Key, "DbPath", p(root.path() / "gone"));
    pf::DialogScript script;
    // Queues the path that the next file dialog returns to DB_Connect.
    script.choose_file(p(shop / "DATA.mdb"));
    ASSERT_TRUE(DB_Connect());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::OpenFile);
    EXPECT_EQ(script.shown()[0].title, Data_Dialog_Title);
    // The chosen file's folder is stored, not the file itself.
    EXPECT_EQ(registry_value("DbPath"), p(shop));
    EXPECT_EQ(Db_Folder, p(shop));
}

TEST_F(DbConnect, NoDataAnywhereAsksAndAnyFileOnlyGivesItsFolder) {
    // Without this DATA.mdb nothing can be found, so the dialog must be shown.
    fs::remove(pf / "DataBase" / "DATA.mdb");
    testsupport::write_file(root.path() / "notes.txt", "not a database");
    pf::DialogScript script;
    // The chosen file is neither a database nor named DATA.mdb. Only its parent folder is used,
    // and DATA.mdb is then expected in that folder.
    script.choose_file(p(root.path() / "notes.txt"));
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(registry_value("DbPath"), p(root.path()));
    EXPECT_EQ(Data_Mdb_Path, p(root.path() / "DATA.mdb"));
}

TEST_F(DbConnect, AFileChosenInTheRootGivesTheRootFolder) {
    fs::remove(pf / "DataBase" / "DATA.mdb");
    pf::DialogScript script;
    // The chosen file's parent is the root, so "/" is stored and Data_Mdb_Path has no doubled
    // separator.
    script.choose_file("/DATA.mdb");
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(registry_value("DbPath"), "/");
    EXPECT_EQ(Db_Folder, "/");
    EXPECT_EQ(Data_Mdb_Path, "/DATA.mdb");
}

// Two scripts run one after the other, each in its own scope, so each starts with an empty record.
TEST_F(DbConnect, CancellingEitherDialogEndsWithTheMessageAndKeepsDbPath) {
    // The database dialog.
    {
        platform::registry::set_string(App_Key, "DbPath", p(root.path() / "gone"));
        pf::DialogScript script;
        // The file dialog is cancelled, and the message box that follows is answered Ok.
        script.cancel_file().answer(pf::MsgResult::Ok);
        EXPECT_FALSE(DB_Connect());
        // Entry 0 is the file dialog and entry 1 is the message.
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[1].kind, pf::DialogKind::MessageBox);
        EXPECT_EQ(script.shown()[1].text, Connection_Needed);
        // A failed connect leaves the stored folder untouched.
        EXPECT_EQ(registry_value("DbPath"), p(root.path() / "gone"));
    }
    // The work-database dialog, when no Temp.Mdb is found.
    {
        // With DbPath deleted, the DataBase folder is found, so the only dialog is the one for the
        // removed Temp.Mdb.
        platform::registry::delete_value(App_Key, "DbPath");
        fs::remove(pf / "DataBase" / "Temp.Mdb");
        pf::DialogScript script;
        script.cancel_file().answer(pf::MsgResult::Ok);
        EXPECT_FALSE(DB_Connect());
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[0].title, Temp_Dialog_Title);
        EXPECT_EQ(script.shown()[1].text, Connection_Needed);
    }
}

TEST_F(DbConnect, TheWorkDatabaseIsTakenFromDataBaseFirstWithZipBesideIt) {
    // Both pf/DataBase and pf now hold a Temp.Mdb; the one in DataBase must win.
    create_database(DatabaseFile::Temp, pf);  // a second Temp.Mdb in the program folder
    // Zip.mdb is removed, yet its path is still set beside Temp.Mdb.
    fs::remove(pf / "DataBase" / "Zip.mdb");
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(Temp_Mdb_Path, p(pf / "DataBase" / "Temp.Mdb"));
    EXPECT_EQ(Zip_Mdb_Path, p(pf / "DataBase" / "Zip.mdb")) << "assumed beside Temp.Mdb, present or not";
}

// Temp.Mdb comes from the dialog, but DbPath keeps the DataBase folder, because only the data
// folder is stored.
TEST_F(DbConnect, AChosenWorkFolderIsNotStored) {
    fs::remove(pf / "DataBase" / "Temp.Mdb");
    const fs::path work = root.path() / "Work";
    create_database(DatabaseFile::Temp, work);
    pf::DialogScript script;
    script.choose_file(p(work / "Temp.Mdb"));
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(Temp_Mdb_Path, p(work / "Temp.Mdb"));
    EXPECT_EQ(registry_value("DbPath"), p(pf / "DataBase"));
}

TEST_F(DbConnect, ExistingWorkingFoldersAreLeftAlone) {
    // A Temp folder with a file in it already exists; DB_Connect must neither remake it nor empty
    // it.
    fs::create_directories(pf / "Temp");
    testsupport::write_file(pf / "Temp" / "list.xlsx", "kept");
    ASSERT_TRUE(DB_Connect());
    EXPECT_EQ(testsupport::read_file(pf / "Temp" / "list.xlsx"), "kept");
}

// DB_Connect gives up after a limited number of failed lookups and shows the same dialog as for a
// missing folder. Exactly one dialog shows that it neither loops nor asks more than once.
TEST_F(DbConnect, AFolderThatCannotBeLookedUpIsRetriedABoundedNumberOfTimesThenAsked) {
    // A name longer than any file system allows fails every lookup.
    platform::registry::set_string(App_Key, "DbPath", "/" + std::string(300, 'x'));
    // The shop folder is made so the dialog has a real DATA.mdb to return.
    const fs::path shop = shop_folder();
    pf::DialogScript script;
    script.choose_file(p(shop / "DATA.mdb"));
    ASSERT_TRUE(DB_Connect());
    ASSERT_EQ(script.shown().size(), 1u) << "the dialog after the last lookup, no endless retry";
    EXPECT_EQ(script.shown()[0].title, Data_Dialog_Title);
    EXPECT_EQ(registry_value("DbPath"), p(shop));
}

// A working folder that cannot be made ends the program through the
// fatal-error report; run in a child process, since the report ends it.
class DbConnectFatalChild : public DbConnect {};

TEST_F(DbConnectFatalChild, WorkingFolderCannotBeMade) {
    // Skipped in an ordinary run; it runs only when the parent test sets this variable.
    if (!std::getenv("ORVANE_DBCONNECT_CHILD")) GTEST_SKIP() << "runs as the child of the test below";
    // Removing Folivra puts Folivra/Data two levels below pf, and making it one level deep fails.
    fs::remove_all(pf / "Folivra");  // Folivra/Data is made one level deep only
    pf::DialogScript script;
    // Prints a marker when the report's box appears, so the parent can see it was shown, then
    // clicks OK.
    script.act([](QWidget& box) {
        std::printf("REPORT-SHOWN\n");
        // The flush makes the marker reach the pipe before the process ends.
        std::fflush(stdout);
        pf::click_button_with_text(box, "OK");
    });
    DB_Connect();
    // This marker must never appear, because the report ends the process inside DB_Connect.
    std::printf("AFTER-DB_CONNECT\n");
}

// Reruns this test binary with a filter that selects only the child test.
TEST(DbConnectFatal, AWorkingFolderThatCannotBeMadeEndsTheProgramWithTheReport) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DBCONNECT_CHILD"), QStringLiteral("1"));
    // The offscreen platform lets the child create widgets without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // On Linux, /proc/self/exe is the running test executable.
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=DbConnectFatalChild.WorkingFolderCannotBeMade")});
    ASSERT_TRUE(child.waitForFinished(pf::simulate::kPatienceMs));
    const std::string out = child.readAllStandardOutput().toStdString();
    const std::string err = child.readAllStandardError().toStdString();
    // An exit code of 1 is the end that the fatal-error report causes.
    EXPECT_EQ(child.exitCode(), 1);
    EXPECT_NE(out.find("REPORT-SHOWN"), std::string::npos) << out;
    EXPECT_EQ(out.find("AFTER-DB_CONNECT"), std::string::npos);
    // The report's line on stderr must name DB_Connect.
    EXPECT_NE(err.find("発生個所 = DB_Connect"), std::string::npos) << err;
}

}  // namespace
