// The real program on a real X server (Xvfb), driven with real mouse clicks
// and keys (xdotool): from the menu's slip list a double click opens the
// newest slip on the correction screen, the recipient's name is typed over,
// the save without print closes the screen, and the list shows the new
// name at once. The list is then photographed (kept in build/test-output
// for a person to look at, and compared at its plain areas with the
// picture a person reviewed, tests/data/slip_list.png), exported, and the
// workbook read back with openpyxl; the program ends through its exit
// button. The stored slip is read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "app/core/settings.h"
#include "app/core/startup.h"
#include "app/core/tests/program_fixture.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"
#include "testsupport/reviewed_picture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;

// Set by the test below for the run of this program that photographs the
// screen: where the photograph goes.
constexpr const char* Shot_Variable = "ORVANE_SLIP_LIST_SHOT";

// The centre of a control given in twips, in pixels from the top-left
// corner of the window it stands in.
std::string centre(int left, int top, int width, int height) {
    return std::to_string(pf::twips_to_pixels(left + width / 2)) + " " +
           std::to_string(pf::twips_to_pixels(top + height / 2));
}

fs::path reviewed() { return fs::path(ORVANE_TEST_DATA) / "data" / "slip_list.png"; }

fs::path output_folder() {
    const fs::path folder = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(folder);
    return folder;
}

// Plain areas of the frame with the list in front (twips from the client
// area's top left): each keeps its colour from the reviewed picture.
struct Probe {
    const char* what;
    int left, top;
};
constexpr Probe Probes[] = {
    {"the filter band", 9000, 490 + 690},        {"the number cell of the second row", 300, 490 + 1445},
    {"the yellow second row", 5800, 490 + 1370}, {"the empty grid", 8000, 490 + 6000},
    {"the bottom bar", 8000, 490 + 9640},
};

void expect_reviewed(const QImage& fresh) {
    const QImage before(QString::fromStdString(reviewed().string()));
    ASSERT_FALSE(before.isNull()) << reviewed();
    for (const Probe& p : Probes) {
        const QPoint at(pf::twips_to_pixels(p.left), pf::twips_to_pixels(p.top));
        const QColor now = fresh.pixelColor(at), then = before.pixelColor(at);
        EXPECT_LE(testsupport::colour_distance(now, then), 24)
            << p.what << " at " << at.x() << "," << at.y() << ": " << now.name().toStdString() << " was "
            << then.name().toStdString();
    }
}

// The run on the X server that photographs the program's frame: the
// screen from the frame's corner (given as "x,y" after the path), as wide
// and high as the list.
TEST(SlipListPhotograph, OfTheScreen) {
    const char* variable = std::getenv(Shot_Variable);
    if (!variable) GTEST_SKIP() << "only on the X server of the test below";
    const std::string value = variable;
    const std::size_t comma = value.rfind(','), space = value.rfind(' ');
    ASSERT_TRUE(comma != std::string::npos && space != std::string::npos && space < comma) << value;
    const std::string out = value.substr(0, space);
    const int x = std::atoi(value.c_str() + space + 1), y = std::atoi(value.c_str() + comma + 1);
    pf::ensure_application();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, x, y, pf::twips_to_pixels(15175),
                                                                      pf::twips_to_pixels(490 + 9975));
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
}

using RealProgram = program_fixture::ProgramFolder;

TEST_F(RealProgram, ASlipPickedInTheListIsCorrectedAndTheListShowsIt) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
        ASSERT_TRUE(fs::exists(tool)) << tool << " (scripts/install-deps installs it)";
    fs::copy_file(fs::path(ORVANE_BIN_DIR) / "Orvane", pf / "Orvane");
    ASSERT_TRUE(orvane::DB_Connect());
    orvane::System_Table_Create();
    orvane::Close_Databases();
    const fs::path data = pf / "DataBase" / "DATA.mdb";
    // No version check against the maker's server; December 2009 closed.
    // The newest slip, a cash slip of the shop, comes first; the credit
    // slip of the closed month after it is yellow.
    sql(data,
        "UPDATE M_SYSTEM SET AUTOCHECK = 1, GTDATE = '2009-12-01';"
        "INSERT INTO T_URIAGE (DNO, URKBN, KSHOHO, CNNAME, TDNAME, TDADDR, HINSHU, YOTO, HINMEI, HTDATE, SHOKEI, "
        "TAX, TOTAL, SORT1, UCHINO) VALUES "
        "(110010002, 0, 0, 'Shop walk-in', 'Tanaka', 'Tokyo 2', 2, 1, 'Arrangement', '2010-01-25', 3000, 0, 3000, "
        "110010002, 110010002),"
        "(110010001, 0, 1, 'Suzuki', 'Sato', 'Tokyo 1', 2, 1, 'Bouquet', '2009-12-20', 5000, 0, 5000, 110010001, "
        "110010001);"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN, KZKBN) VALUES "
        "(110010002, 1, 'Arrangement', 1, 1, 3000, 3000, 0), (110010001, 1, 'Bouquet', 1, 1, 5000, 5000, 0);");
    // The export is "opened" by a script that keeps a copy of the workbook.
    const fs::path book = root.path() / "exported.xlsx";
    const fs::path opener = root.path() / "opener.sh";
    testsupport::write_file(opener, "#!/bin/sh\ncp \"$1\" '" + book.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    testsupport::ScopedEnv open_with("ORVANE_FILE_OPENER", opener.string());
    const fs::path shot = root.path() / "slip_list.png";

    // Places in the frame's client area, in twips: the menu bar's list
    // button, the list (below the menu bar) with its first row and its
    // export button, the correction screen (over the menu bar) with the
    // recipient's name and its save button, the exit button. Places in the
    // dialogs: the save options' confirm button, the question's "はい".
    const std::string list_button = centre(30 + 1155 * 2, 30, 1125, 435);
    const std::string first_row = centre(50 + 250, 490 + 750 + 270, 1000, 200);
    const std::string recipient = centre(1080, 2700 + 330, 4875, 600);
    const std::string save_button = centre(30, 9930 + 60, 1365, 360);
    const std::string confirm_button = centre(210, 2250, 4215, 465);
    const std::string export_button = centre(60 + 4 * 1260, 490 + 9630, 1200, 315);
    const std::string exit_button = centre(14070, 30, 1095, 435);
    const std::string yes_button = centre(600, 1380, 1335, 495);
    // Each step waits for what the one before shows: the frame's caption
    // names the screen in front, a question opens a window of its own, the
    // save options a window without caption. A step that never comes ends
    // the run within the time a test may take.
    const std::string script =
        "set -u\n"
        "unset QT_QPA_PLATFORM\n"
        "window() { timeout 120 xdotool search --sync --onlyvisible --name \"$1\" | head -n 1; }\n"
        "click() { eval $(xdotool getwindowgeometry --shell \"$1\"); "
        "xdotool mousemove $((X + $2)) $((Y + $3)) click 1; }\n"
        "double_click() { eval $(xdotool getwindowgeometry --shell \"$1\"); "
        "xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat 2 --delay 120 1; }\n"
        "other_window() { for i in $(seq 100); do for w in $(xdotool search --onlyvisible --class .); do "
        "[ \"$w\" != \"$frame\" ] && { echo $w; return; }; done; sleep 0.2; done; }\n"
        "timeout 240 \"$1\" & pid=$!\n"
        "fail() { echo \"$1\"; kill $pid; exit 1; }\n"
        "frame=$(window '売上入力')\n"
        "[ -n \"$frame\" ] || fail NO-FRAME\n"
        "click $frame " +
        list_button +
        "\n"
        "[ -n \"$(window '売上一覧')\" ] || fail NO-LIST\n"
        "sleep 1\n"
        "double_click $frame " +
        first_row +
        "\n"
        "[ -n \"$(window '売上訂正')\" ] || fail NO-CORRECTION\n"
        "click $frame " +
        recipient +
        "\n"
        "xdotool key ctrl+a\n"
        "xdotool type --delay 40 'Tanaka Ichiro'\n"
        "click $frame " +
        save_button +
        "\n"
        "options=$(other_window)\n"
        "[ -n \"$options\" ] || fail NO-SAVE-OPTIONS\n"
        "sleep 0.5\n"
        "click $options " +
        confirm_button +
        "\n"
        "[ -n \"$(window '売上一覧')\" ] || fail NO-LIST-AGAIN\n"
        "sleep 1.5\n"
        "eval $(xdotool getwindowgeometry --shell $frame)\n"
        "env QT_QPA_PLATFORM=xcb " +
        std::string(Shot_Variable) + "=\"" + shot.string() +
        " $X,$Y\" \"$2\" --gtest_filter=SlipListPhotograph.OfTheScreen > /dev/null\n"
        "click $frame " +
        export_button +
        "\n"
        "question=$(window '確認')\n"
        "[ -n \"$question\" ] || fail NO-EXPORT-QUESTION\n"
        "click $question " +
        yes_button +
        "\n"
        "for i in $(seq 100); do [ -f '" +
        book.string() +
        "' ] && break; sleep 0.2; done\n"
        "click $frame " +
        exit_button +
        "\n"
        "dialog=$(window '終了確認')\n"
        "[ -n \"$dialog\" ] || fail NO-EXIT-DIALOG\n"
        "click $dialog " +
        yes_button +
        "\n"
        "wait $pid; echo \"EXIT=$?\"\n";
    const auto run = testsupport::run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/sh", "-c", script, "sh",
                                       (pf / "Orvane").string(), fs::read_symlink("/proc/self/exe").string()});
    EXPECT_NE(run.out.find("EXIT=0"), std::string::npos) << run.out;

    EXPECT_EQ(sql(data, "SELECT TDNAME, TDADDR, TOTAL FROM T_URIAGE WHERE DNO = 110010002;"),
              "Tanaka Ichiro|Tokyo 2|3000\n");
    EXPECT_EQ(sql(data, "SELECT TDNAME FROM T_URIAGE WHERE DNO = 110010001;"), "Sato\n") << "only the slip picked";
    // What the list showed after the save.
    ASSERT_TRUE(fs::exists(book)) << run.out;
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows(min_row=2, values_only=True): print(row[0], row[5])\n",
        {book.string()});
    EXPECT_EQ(read.out, "110010002 Tanaka Ichiro\n110010001 Sato\n");

    ASSERT_TRUE(fs::exists(shot)) << run.out;
    fs::copy_file(shot, output_folder() / "slip_edit_list.png", fs::copy_options::overwrite_existing);
    expect_reviewed(QImage(QString::fromStdString(shot.string())));
}

}  // namespace
