// The print switches of the pre-printed slip offscreen on the installation's
// DATA.mdb: the stored row shown un-inverted, saved inverted, kept when the
// user leaves without saving; the row read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/f_system_nohinsho.h"
#include "app/settings/preprinted_switches.h"
#include "app/settings/switch_box.h"
#include "platform/forms/twips.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// The boxes in the order of the row's columns.
const char* const Boxes[] = {"TD_PRINT(0)", "CN_PRINT(0)", "TM_PRINT(0)", "KZ_PRINT(0)", "KN_PRINT(0)",
                             "TD_PRINT(1)", "CN_PRINT(1)", "TM_PRINT(1)", "KZ_PRINT(1)", "KN_PRINT(1)",
                             "TD_PRINT(2)", "CN_PRINT(2)", "TM_PRINT(2)", "KZ_PRINT(2)"};
// The fourteen columns run in the same order as Boxes, with each box's index plus one in the
// column name, so the values stored and the piped row read back line up with the boxes; there is
// no KN_PRINT3, just as there is no KN_PRINT(2) box.
const char* const Columns =
    "TD_PRINT1, CN_PRINT1, TM_PRINT1, KZ_PRINT1, KN_PRINT1, TD_PRINT2, CN_PRINT2, TM_PRINT2, KZ_PRINT2, KN_PRINT2, "
    "TD_PRINT3, CN_PRINT3, TM_PRINT3, KZ_PRINT3";

class PreprintedSwitches : public masters_test::MastersTest {
protected:
    // Loads the stored row before showing the screen, then waits until it is active and settles,
    // so the checks start on filled, drawn boxes.
    F_System_Nohinsho* open() {
        auto* s = new F_System_Nohinsho;
        s->load();
        s->show_modeless();
        EXPECT_TRUE(sim::wait_active(s));
        settle();
        return s;
    }
    // The table should hold at most one row; an empty table yields an empty string rather than a
    // failed index.
    std::string row() {
        const std::vector<std::string> rows = data_rows(std::string("SELECT ") + Columns + " FROM M_SYSTEM_NOHINSHO;");
        EXPECT_LE(rows.size(), 1u);
        return rows.empty() ? std::string() : rows[0];
    }
    // Replaces the whole table with a single row whose values follow Columns, so each test starts
    // from a known slip setting.
    void store(const std::string& values) {
        data_sql("DELETE FROM M_SYSTEM_NOHINSHO; INSERT INTO M_SYSTEM_NOHINSHO (" + std::string(Columns) +
                 ") VALUES (" + values + ");");
    }
    // A missing box fails the test under its name but still returns null, so the caller's next
    // call on it crashes the test.
    static QAbstractButton* box(QWidget* s, const char* name) {
        auto* b = pf::find_control_as<QAbstractButton>(s, name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
};

TEST_F(PreprintedSwitches, StoredZerosAndTwosShowTickedInRedAndAreSavedBackAsZero) {
    // The stored value is inverted on screen: only TM_PRINT(0), stored as 1, shows unticked in
    // grey, while 0, 2 and -1 all show ticked in red.
    store("0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1");
    F_System_Nohinsho* s = open();
    for (const char* name : Boxes) {
        const bool blank = std::string(name) == "TM_PRINT(0)";
        EXPECT_EQ(box(s, name)->isChecked(), !blank) << name;
        EXPECT_EQ(box(s, name)->palette().color(QPalette::WindowText), pf::to_qcolor(blank ? Switch_Grey : 0x0000FF))
            << name;
    }
    EXPECT_EQ(pf::find_control(s, "KN_PRINT(2)"), nullptr) << "the goods receipt has no amounts";
    // EXIT shows because the table already holds a row; with an empty table it is hidden.
    EXPECT_TRUE(s->control("EXIT")->isVisible());
    // Ticking TM_PRINT(0) and unticking KZ_PRINT(2) makes every box ticked but the last, which is
    // saved as zeros with a final 1.
    box(s, "TM_PRINT(0)")->click();
    box(s, "KZ_PRINT(2)")->click();
    // An unticked box takes the system button text colour, not grey.
    EXPECT_EQ(box(s, "KZ_PRINT(2)")->palette().color(QPalette::WindowText), pf::to_qcolor(pf::kSystemButtonText));
    box(s, "B1")->click();
    settle();
    EXPECT_EQ(pf::Screen::find_screen("F_System_Nohinsho"), nullptr) << "B1 closes";
    EXPECT_EQ(row(), "0|0|0|0|0|0|0|0|0|0|0|0|0|1");
}

TEST_F(PreprintedSwitches, LeavingWithoutSavingAndAnsweringNoKeepTheRow) {
    store("1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0");
    const std::string before = row();
    F_System_Nohinsho* s = open();
    // The stored 1 in TD_PRINT1 shows unticked and the stored 0 in TD_PRINT2 shows ticked.
    EXPECT_FALSE(box(s, "TD_PRINT(0)")->isChecked());
    EXPECT_TRUE(box(s, "TD_PRINT(1)")->isChecked());
    box(s, "TD_PRINT(0)")->click();
    pf::DialogScript script;
    std::string question;
    // Answering with option 1 declines B3's register-then-print question, so the row must stay as
    // it was.
    answer(script, 1, &question);
    box(s, "B3")->click();
    settle();
    EXPECT_EQ(question, "表示中の納品書レイアウトを登録し\nその後テスト印刷します。\nよろしいですか？");
    EXPECT_EQ(row(), before);
    box(s, "EXIT")->click();
    settle();
    EXPECT_EQ(pf::Screen::find_screen("F_System_Nohinsho"), nullptr);
    EXPECT_EQ(row(), before);
}

// Two terminals: the other terminal (a forked process) saves the switches
// while this screen shows them. The register writes nothing over that save,
// says so, and the screen stays.
TEST_F(PreprintedSwitches, TheRegisterWritesNothingOverAnotherTerminalsSaveSinceTheScreenShowedTheRow) {
    // This screen unticks TM_PRINT(0), which would store 1 there; the row expected at the end is
    // instead the other terminal's save.
    store("0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    F_System_Nohinsho* s = open();
    box(s, "TM_PRINT(0)")->click();
    testsupport::TempDir other{"other-terminal"};
    ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), [] {
                  Preprinted_Switches all_but_the_last{};
                  all_but_the_last.fill(1);
                  all_but_the_last.back() = 0;
                  Preprinted_Switches_Save(Data_Db(), all_but_the_last);
              }));
    pf::DialogScript script;
    std::string message;
    balloon(script, &message);
    box(s, "B1")->click();
    settle();
    // The line breaks depend on the message's layout, so they are dropped before the text is
    // compared.
    std::erase(message, '\n');
    EXPECT_EQ(message,
              "納品書レイアウトは、画面に表示した後に他の端末で変更されました。登録していません。"
              "画面を開き直して確かめてから登録してください。");
    EXPECT_NE(pf::Screen::find_screen("F_System_Nohinsho"), nullptr);
    EXPECT_EQ(row(), "0|0|0|0|0|0|0|0|0|0|0|0|0|1") << "the other terminal's save stays";
}

TEST_F(PreprintedSwitches, AnEmptyTableHidesTheBackButtonAndTheConfirmAddsTheRow) {
    data_sql("DELETE FROM M_SYSTEM_NOHINSHO;");
    F_System_Nohinsho* s = open();
    // With no row to go back to, EXIT is hidden and every box starts unticked.
    EXPECT_FALSE(s->control("EXIT")->isVisible());
    for (const char* name : Boxes) EXPECT_FALSE(box(s, name)->isChecked()) << name;
    box(s, "CN_PRINT(1)")->click();
    box(s, "B1")->click();
    settle();
    // Only CN_PRINT(1) is ticked, so only the seventh column, CN_PRINT2, is stored as 0 and the
    // other thirteen as 1.
    EXPECT_EQ(row(), "1|1|1|1|1|1|0|1|1|1|1|1|1|1");
}

TEST_F(PreprintedSwitches, Screenshot) {
    store("0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1");
    F_System_Nohinsho* s = open();
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    const QImage image = s->grab().toImage();
    // The grabbed size must be within 15 twips of the form's 15270 by 10560.
    EXPECT_NEAR(pf::pixels_to_twips(image.width()), 15270, 15);
    EXPECT_NEAR(pf::pixels_to_twips(image.height()), 10560, 15);
    EXPECT_TRUE(image.save(QString::fromStdString((shots / "F_System_Nohinsho.png").string())));
}

}  // namespace
