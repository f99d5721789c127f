// The real program on a real X server (Xvfb), driven with real mouse clicks
// (xdotool): started in a fresh program folder it shows its frame, switches
// screens, and ends through the exit button and "はい" with exit status 0,
// a dated backup and nothing lost.
#include <gtest/gtest.h>

#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "platform/forms/twips.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;

// Where to click, in pixels from a window's top-left corner: the centre of
// a control given in twips.
std::string centre(int left, int top, int width, int height) {
    return std::to_string(pf::twips_to_pixels(left + width / 2)) + " " +
           std::to_string(pf::twips_to_pixels(top + height / 2));
}

using RealProgram = program_fixture::ProgramFolder;

TEST_F(RealProgram, StartsSwitchesAndEndsThroughTheExitButtonWithABackup) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"}) {
        ASSERT_TRUE(fs::exists(tool)) << tool << " (scripts/install-deps installs it)";
    }
    fs::copy_file(fs::path(ORVANE_BIN_DIR) / "Orvane", pf / "Orvane");
    sql(pf / "DataBase" / "DATA.mdb", "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (3, '花子');");
    // The shop has the start-up version check off: the maker's server is
    // not there for a test.
    ASSERT_TRUE(orvane::DB_Connect());
    orvane::System_Table_Create();
    orvane::Close_Databases();
    sql(pf / "DataBase" / "DATA.mdb", "UPDATE M_SYSTEM SET AUTOCHECK = 1;");
    sql(pf / "DataBase" / "Temp.Mdb", "INSERT INTO W_SEIKYU DEFAULT VALUES;");

    // The menu bar stands at the client area's top left; its buttons and the
    // dialog's "はい" are placed in twips.
    const std::string customers_button = centre(30 + 1155 * 8, 30, 1125, 435);
    const std::string slip_button = centre(30, 30, 1125, 435);
    const std::string exit_button = centre(14070, 30, 1095, 435);
    const std::string yes_button = centre(600, 1380, 1335, 495);
    // Each step waits for what the click before it shows: the frame's
    // caption names the screen in front, the exit asks in a window of its
    // own. A step that never comes ends the run after the time a test may
    // take; the program runs under the same limit.
    const std::string script =
        "set -u\n"
        "unset QT_QPA_PLATFORM\n"
        "window() { timeout 240 xdotool search --sync --onlyvisible --name \"$1\" | head -n 1; }\n"
        "click() { eval $(xdotool getwindowgeometry --shell \"$1\"); "
        "xdotool mousemove $((X + $2)) $((Y + $3)) click 1; }\n"
        "timeout 240 \"$1\" & pid=$!\n"
        "fail() { echo \"$1\"; kill $pid; exit 1; }\n"
        "frame=$(window '売上入力')\n"
        "[ -n \"$frame\" ] || fail NO-FRAME\n"
        "click $frame " +
        customers_button +
        "\n"
        "[ -n \"$(window '得意先一覧')\" ] || fail NO-CUSTOMER-LIST\n"
        "click $frame " +
        slip_button +
        "\n"
        "[ -n \"$(window '売上入力')\" ] || fail NO-SLIP-ENTRY\n"
        "click $frame " +
        exit_button +
        "\n"
        "dialog=$(window '終了確認')\n"
        "[ -n \"$dialog\" ] || fail NO-DIALOG\n"
        "click $dialog " +
        yes_button +
        "\n"
        "wait $pid; echo \"EXIT=$?\"\n";
    const auto run = testsupport::run(
        {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/sh", "-c", script, "sh", (pf / "Orvane").string()});

    EXPECT_NE(run.out.find("EXIT=0"), std::string::npos) << run.out;
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string());
    // The program ran with the real date; its one dated folder holds the copies.
    std::vector<fs::path> dated;
    for (const auto& e : fs::directory_iterator(pf / "DataBase" / "Backup")) dated.push_back(e.path());
    ASSERT_EQ(dated.size(), 1u);
    for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) EXPECT_TRUE(fs::exists(dated[0] / db)) << db;
    EXPECT_EQ(sql(dated[0] / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 3;"), "花子\n");
    EXPECT_EQ(sql(pf / "DataBase" / "DATA.mdb", "SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 3;"), "花子\n");
    EXPECT_EQ(sql(pf / "DataBase" / "Temp.Mdb", "SELECT count(*) FROM W_SEIKYU;"), "0\n");
    for (const char* folder : {"JFTD", "Temp", "Folivra/Data"}) EXPECT_TRUE(fs::is_directory(pf / folder)) << folder;
}

}  // namespace
