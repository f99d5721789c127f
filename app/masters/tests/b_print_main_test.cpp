// The promotion label sheet screen: the period check, the search into the
// list, the print marks of single rows (walk-in buyers included) and of all
// rows, read back with the sqlite3 program, and a print without marks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/screens/in_numeric.h"
#include "app/masters/b_print_main.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

class BPrintMainTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // Three slips dated 2009-12-01 to 2009-12-03: slip 1 has customer code 5, and slips 2 and
        // 3 are walk-in buyers that both have code 0, so a mark kept per code could not tell them
        // apart. The totals of 700 and 300 fix the amount order of the two later slips.
        data_sql(
            "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, CNADDR, TOTAL, HTDATE, YOTO) VALUES "
            "(1, 5, '山田', '東京都', 1000, '2009-12-01', 2), (2, 0, '佐藤', '大阪府', 700, '2009-12-02', 1), "
            "(3, 0, '鈴木', '京都府', 300, '2009-12-03', 1);");
        B_Print_Main_Show();
        screen_ = dynamic_cast<B_Print_Main*>(pf::Screen::find_screen("B_Print_Main"));
        ASSERT_NE(screen_, nullptr);
        ASSERT_TRUE(sim::wait_active(screen_));
    }

    In_Numeric* date(const char* name, int index) const { return screen_->control_as<In_Numeric>(name, index); }
    // Fills the three parts (indexes 0 to 2) of the start and end dates; the cases write them as
    // two-digit year, month and day.
    void set_dates(std::array<const char*, 3> from, std::array<const char*, 3> to) {
        for (int i = 0; i < 3; ++i) {
            date("In_DateF", i)->Set_Text(from[static_cast<std::size_t>(i)]);
            date("In_DateT", i)->Set_Text(to[static_cast<std::size_t>(i)]);
        }
    }
    // Each line reads "name:flag", where -1 is marked and 0 is not. The screen's databases are
    // closed before the sqlite3 program reads the temporary file.
    std::vector<std::string> marks() {
        Close_Databases();
        std::istringstream in(sql(Temp_Mdb_Path, "SELECT SIMEI || ':' || FLG FROM W_LABELSHEET ORDER BY CD, SIMEI;"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    B_Print_Main* screen_ = nullptr;
};

TEST_F(BPrintMainTest, ThePeriodIsCheckedBeforeTheSearch) {
    struct Case {
        std::array<const char*, 3> from, to;
        const char* told;
        const char* focus;
    };
    // An end before the start, a 30 February start and a month 13 end; focus goes to the first
    // part of the date that is wrong.
    const Case cases[] = {
        {{"09", "12", "31"}, {"09", "12", "01"}, "開始日と終了日の関連に誤りがあります。", "In_DateF(0)"},
        {{"09", "02", "30"}, {"", "", ""}, "日付がｴﾗｰです。", "In_DateF(0)"},
        {{"", "", ""}, {"09", "13", "01"}, "日付がｴﾗｰです。", "In_DateT(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        set_dates(c.from, c.to);
        pf::DialogScript script;
        std::string told;
        balloon(script, &told);
        sim::mouse_click(screen_->control("B1"));
        settle();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(focused(screen_), c.focus);
        // A refused period leaves the data control without rows.
        EXPECT_EQ(screen_->Data1()->RecordCount(), 0) << "nothing searched";
    }
}

TEST_F(BPrintMainTest, ASearchListsAndMarksEveryRowAndTheMarksFollowTheCheckBoxes) {
    // Empty end parts leave the period open at its end, so only slips 2 and 3 (from 2009-12-02 on)
    // are listed.
    set_dates({"09", "12", "02"}, {"", "", ""});  // a start date alone
    screen_->control_as<QRadioButton>("Option1", 1)->setChecked(true);
    sim::mouse_click(screen_->control("B1"));
    EXPECT_EQ(screen_->Data1()->Caption(), "2件");
    EXPECT_TRUE(screen_->Chk_State());
    pf::Grid* grid = screen_->vaSpread1();
    // Row 1 is the 700 slip, ahead of the 300 one.
    EXPECT_EQ(grid->GetText(3, 1).value_or(""), "佐藤") << "amount order";
    EXPECT_EQ(marks(), (std::vector<std::string>{"佐藤:-1", "鈴木:-1"}));

    // Two walk-in buyers, both with code 0: the click marks the clicked one only.
    grid->Set_Cell_Checked(1, 2, false);
    emit grid->ButtonClicked(1, 2, false);
    EXPECT_EQ(marks(), (std::vector<std::string>{"佐藤:-1", "鈴木:0"}));

    // The In_Chk box clears every mark, both in the work table and in the grid's check cells.
    sim::mouse_click(screen_->control("In_Chk"));
    EXPECT_EQ(marks(), (std::vector<std::string>{"佐藤:0", "鈴木:0"}));
    EXPECT_FALSE(grid->Cell_Checked(1, 1));

    // Nothing marked: the print does nothing at all.
    pf::DialogScript script;
    // With no row marked, B2 shows no dialog and writes no Hansoku.cid.
    sim::mouse_click(screen_->control("B2"));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Report_Data_Folder) / "Hansoku.cid"));

    // A second click on In_Chk marks every row again.
    sim::mouse_click(screen_->control("In_Chk"));
    EXPECT_EQ(marks(), (std::vector<std::string>{"佐藤:-1", "鈴木:-1"}));
    EXPECT_TRUE(grid->Cell_Checked(1, 2));
}

}  // namespace
