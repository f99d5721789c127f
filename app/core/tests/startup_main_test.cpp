// The start of the program, run in a program folder of its own: the
// database connection, the test open, the upgrade and settings, the version
// check and the drawing control through their services, then the frame with
// the menu bar and the sales-slip entry screen.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPushButton>

#include "app/core/program/header.h"
#include "app/core/program/shutdown.h"
#include "app/core/program/startup.h"
#include "app/core/records/print_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/screens/pending_screen.h"
#include "platform/forms/dialog_script.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

// The fixed closing part of the emergency message. The data-file test expects it at the very end,
// after a blank line; the upgrade test only checks that it appears somewhere in the text.
constexpr const char* Open_Failed_Text = "ﾃﾞｰﾀﾃﾞｰｽが開けませんので終了します。再度起動してﾃﾞｰﾀﾍﾞｰｽと接続して下さい。";

using Startup = program_fixture::ProgramFolder;

TEST_F(Startup, AFreshProgramFolderStartsWithFrameMenuBarAndSlipEntry) {
    pf::DialogScript script;
    // Main returning std::nullopt means the start produced no exit code and the program runs on;
    // each failing start below expects 1 instead.
    ASSERT_EQ(Main(), std::nullopt);
    settle();
    EXPECT_TRUE(script.shown().empty()) << "no dialog on a first start with DataBase/DATA.mdb";

    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
    EXPECT_EQ(fs::current_path(), pf) << "the program folder is the current directory";
    // A count of "1\n" means exactly one settings row exists in M_SYSTEM, and a Tax of 0.10 in the
    // global System_Rec shows that row was read back after it was written.
    EXPECT_EQ(sql(pf / "DataBase" / "DATA.mdb", "SELECT count(*) FROM M_SYSTEM;"), "1\n")
        << "the settings row was made";
    EXPECT_DOUBLE_EQ(System_Rec.Tax, 0.10) << "and loaded";

    Main_Frame* frame = Main_Frame::Loaded();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("　オルバ"));
    Header* header = Header::Loaded();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(pf::MdiFrame::subwindow_of(header)->mdiArea(), frame->client_area()) << "the bar is in the frame";
    EXPECT_FALSE(header->Menu_Button(1)->isEnabled());

    // Even with no opener installed for menu index 0, a screen named B_Slip_Main is shown and is
    // the frame's active child; no end status has been set.
    EXPECT_EQ(Menu_Index, 0);
    pf::Screen* slip = pf::Screen::find_screen("B_Slip_Main");
    ASSERT_NE(slip, nullptr) << "the sales-slip entry screen (pending in this version)";
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(frame->active_child(), slip);
    EXPECT_EQ(Program_End_Status(), std::nullopt);
}

// A stand-in for the drawing control, known by the value it was made with.
class Made_Control : public platform::automation::Dispatch {
public:
    // The id lets a test tell the object its factory returned from any other Dispatch.
    explicit Made_Control(int id) : id_(id) {}
    int id() const { return id_; }
    // A single static empty table, so this object exposes no dispatch members to callers.
    const platform::automation::DispatchTable& dispatch_table() const override {
        static const platform::automation::DispatchTable table;
        return table;
    }

private:
    int id_;
};

// The three services are installed before Main runs. The update check counts its calls and asserts
// that no frame is loaded yet. The factory records its host and returns id 42. Opener 0 builds a
// real B_Slip_Main as a modeless MDI child.
TEST_F(Startup, TheInstalledSlipEntryScreenIsShownAndTheServicesAreCalled) {
    int checks = 0;
    QWidget* drawing_host = nullptr;
    Set_Update_Check([&] {
        ++checks;
        EXPECT_EQ(Main_Frame::Loaded(), nullptr) << "before the frame";
        throw std::runtime_error("server not reachable");  // ignored: the start goes on
    });
    Set_Report_Draw_Factory([&](QWidget& host) {
        drawing_host = &host;
        return Object_Ref(new Made_Control(42));
    });
    Set_Menu_Opener(0, [] {
        auto* s = new pf::Screen("B_Slip_Main");
        s->set_mdi_child(true);
        s->show_modeless();
    });

    ASSERT_EQ(Main(), std::nullopt);
    // The update check runs exactly once, and its exception still lets Main return std::nullopt.
    EXPECT_EQ(checks, 1);
    // The host passed to the factory is the loaded Header, so the drawing control is made only
    // after the menu bar exists.
    EXPECT_EQ(drawing_host, Header::Loaded()) << "the drawing control lives on the menu bar";
    ASSERT_TRUE(Report_Draw);
    EXPECT_EQ(static_cast<Made_Control*>(Report_Draw.get())->id(), 42);
    pf::Screen* slip = pf::Screen::find_screen("B_Slip_Main");
    ASSERT_NE(slip, nullptr);
    // A null dynamic_cast shows the found screen is the one opener 0 built, not a Pending_Screen.
    EXPECT_EQ(dynamic_cast<Pending_Screen*>(slip), nullptr) << "the real screen, not the pending one";
}

// The factory throws here, yet Main still returns std::nullopt, Report_Draw stays empty and the
// menu bar is loaded.
TEST_F(Startup, AFailingDrawingControlLeavesReportDrawEmptyAndTheStartGoesOn) {
    Set_Report_Draw_Factory([](QWidget&) -> Object_Ref { throw std::runtime_error("no printer engine"); });
    ASSERT_EQ(Main(), std::nullopt);
    EXPECT_FALSE(Report_Draw);
    EXPECT_NE(Header::Loaded(), nullptr);
}

TEST_F(Startup, ADataFileThatIsNotADatabaseEndsWithTheEmergencyMessageAndResetsDbPath) {
    // The user chose a folder whose DATA.mdb is something else.
    const fs::path other = root.path() / "Other";
    fs::create_directories(other);
    // 4096 'x' bytes under the expected file name, with DbPath pointing at their folder, so
    // opening the folder succeeds but reading the database fails.
    testsupport::write_file(other / "DATA.mdb", std::string(4096, 'x'));
    platform::registry::set_string(App_Key, "DbPath", other.string());

    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Main(), 1);
    ASSERT_EQ(script.shown().size(), 1u);
    const pf::ShownDialog& box = script.shown()[0];
    EXPECT_EQ(box.title, "緊急ｴﾗｰ!!");
    // rfind with start 0 is a starts-with test: the message must begin with the Japanese
    // description.
    EXPECT_EQ(box.text.rfind("データベースのファイルではありません。（DATA.mdb）", 0), 0u)
        << "the error's own description leads, in Japanese: " << box.text;
    EXPECT_NE(testsupport::read_file(pf / Log_File_Name).find((other / "DATA.mdb").string()), std::string::npos)
        << "the path is in the log";
    // The tail is a blank line followed by the closing text. The ASSERT_GE guards the substr
    // below, since size minus tail.size() would wrap around on a shorter message.
    const std::string tail = std::string("\n\n") + Open_Failed_Text;
    ASSERT_GE(box.text.size(), tail.size());
    EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail) << box.text;
    // After the failure, DbPath is reset to the program folder's DataBase, which the fixture's
    // first-start test also expects.
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
    EXPECT_EQ(Main_Frame::Loaded(), nullptr) << "no frame";
}

TEST_F(Startup, AWorkFolderWithoutTempMdbFailsTheTestOpen) {
    // The chosen file is not checked: only its folder counts.
    fs::remove(pf / "DataBase" / "Temp.Mdb");
    const fs::path work = root.path() / "Work";
    fs::create_directories(work);
    pf::DialogScript script;
    // With Temp.Mdb removed, a file is chosen in a folder that has no Temp.Mdb; the emergency box
    // is the second of the two dialogs shown.
    script.choose_file((work / "Temp.Mdb").string()).answer(pf::MsgResult::Ok);
    EXPECT_EQ(Main(), 1);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "緊急ｴﾗｰ!!");
    // The file's name in Japanese words; its folder and SQLite's words in the log.
    EXPECT_NE(script.shown()[1].text.find("データベースのファイルを開けません。（Temp.Mdb）"), std::string::npos)
        << script.shown()[1].text;
    // The folder appears in the log but never in the dialog text.
    EXPECT_EQ(script.shown()[1].text.find(work.string()), std::string::npos);
    EXPECT_NE(testsupport::read_file(pf / Log_File_Name).find((work / "Temp.Mdb").string()), std::string::npos);
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
}

TEST_F(Startup, AnUpgradeThatFailsEndsWithTheEmergencyMessageAndChangesNothing) {
    // A database file, but none of the program's: the upgrade cannot work on it.
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    fs::remove(data);
    // sql creates a valid SQLite file holding only the table unrelated; its bytes are saved so the
    // check after Main can show the failed upgrade wrote nothing.
    sql(data, "CREATE TABLE unrelated (x INTEGER);");
    const std::string before = testsupport::read_file(data);
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Main(), 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "緊急ｴﾗｰ!!");
    EXPECT_NE(script.shown()[0].text.find("（DATA.mdb）"), std::string::npos) << script.shown()[0].text;
    EXPECT_EQ(script.shown()[0].text.find("M_SYSTEM"), std::string::npos) << "SQLite's words are for the log";
    EXPECT_NE(testsupport::read_file(pf / Log_File_Name).find("M_SYSTEM"), std::string::npos);
    EXPECT_NE(script.shown()[0].text.find(Open_Failed_Text), std::string::npos);
    EXPECT_EQ(Main_Frame::Loaded(), nullptr);
    EXPECT_EQ(testsupport::read_file(data), before) << "the file is left as it was";
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string()) << "the folder itself was fine";
}

}  // namespace
