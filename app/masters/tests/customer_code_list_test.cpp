// The code list of the customer screens, on the registration screen: the
// list a code field shows with its code marked, Up and Down, the search by
// typed digits, Enter and picks, and the check of a changed code on leaving.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/masters/b_tokuisaki_update.h"
#include "app/masters/customer_code_list.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "platform/forms/grid.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

// Fixture that fixes the customer settings and the offered closing days, then opens the
// registration screen modeless and waits until it is active; every test starts there with no code
// field focused yet.
class CustomerCodeListTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // The leaving check puts back these defaults (1 with 売掛, 0 with 繰越請求) when an unknown
        // payment or billing code is typed.
        System_Rec.Kshoho = 1;
        System_Rec.KshohoNm = "売掛";
        System_Rec.Skhoho = 0;
        System_Rec.SkhohoNm = "繰越請求";
        System_Rec.NOHINSHO = -1;
        // Offered closing days 0, 1, 2, 5, 10, 11, 15, 20, 25, 99; 31 is not offered.
        data_sql(R"(INSERT INTO M_SIME (SIME, BIKO, "CHECK") VALUES (1, '1日', -1), (2, '2日', -1),
                    (11, '11日', -1), (31, '31日', 0);)");
        Close_Databases();
        screen_ = new B_Tokuisaki_Update;
        screen_->show_modeless();
        // An ASSERT here ends the test at once if the screen never becomes active, so no test body
        // runs on a screen that is not there.
        ASSERT_TRUE(sim::wait_active(screen_));
        settle();
    }
    void TearDown() override {
        // Any dialog that no test scripted is closed and counted; a nonzero count fails the test.
        EXPECT_EQ(unexpected_dialogs.unanswered(), 0u);
        // Resets the settings and the active-field pointers so the next test's screen does not
        // start from this one's.
        System_Rec = System_Record{};
        Active_Code_Field = nullptr;
        Active_Code_Label = nullptr;
        MastersTest::TearDown();
    }

    In_Numeric* field(const char* name) const { return screen_->control_as<In_Numeric>(name); }
    std::string label(const char* name) const { return screen_->control_as<QLabel>(name)->text().toStdString(); }
    Customer_Code_List* list() const { return screen_->Code_List(); }
    pf::Grid* grid() const { return list()->vaSpread1(); }
    // A missing cell reads as "?" so that a comparison fails instead of throwing.
    std::string code(int row) const { return grid()->GetText(1, row).value_or("?"); }
    std::string current_code() const { return code(list()->Current_Row()); }
    // Grid rows count from 1; SearchCol gives -1 when no row of column 1 holds the code.
    int row_of(const std::string& c) const { return grid()->SearchCol(1, 1, grid()->MaxRows(), c); }
    // Every marked row from 1 to MaxRows, so a single mark gives a one-element vector and none
    // gives an empty one.
    std::vector<int> marked() const {
        std::vector<int> rows;
        for (int r = 1; r <= grid()->MaxRows(); ++r)
            if (list()->Is_Marked(r)) rows.push_back(r);
        return rows;
    }
    // Focus on a field holding `text`.
    void focus_holding(const char* name, const char* text) {
        // The focus goes elsewhere first, so the field is entered anew after its text changes and
        // the list marks the new text.
        focus(screen_->control("In_Comment"));
        field(name)->Set_Text(text);
        focus(field(name));
    }

    B_Tokuisaki_Update* screen_ = nullptr;
    // Closes (and counts) any dialog the test did not expect.
    pf::DialogScript unexpected_dialogs;
};

TEST_F(CustomerCodeListTest, ClosingDayFieldShowsTheOfferedDaysWithItsCodeMarked) {
    EXPECT_FALSE(list()->Visible()) << "hidden until a code field takes the focus";
    focus(field("In_KSHOHO"));
    focus(field("In_SIME"));  // holds 99
    ASSERT_TRUE(list()->Visible());
    // Ten offered days (0, 1, 2, 5, 10, 11, 15, 20, 25, 99); 99 is the last, so it is row 10.
    ASSERT_EQ(grid()->MaxRows(), 10);
    EXPECT_EQ(row_of("31"), -1) << "a day not offered is not listed";
    EXPECT_EQ(marked(), std::vector<int>{10});
    EXPECT_EQ(current_code(), "99");
    // Column 2 holds the name shown beside each code.
    EXPECT_EQ(grid()->GetText(2, 10), "末日");
    EXPECT_EQ(Active_Code_Field.data(), field("In_SIME"));
    EXPECT_EQ(focused(screen_), "In_SIME") << "the field keeps the focus";

    focus(screen_->control("In_KOZA"));
    EXPECT_FALSE(list()->Visible()) << "a field without a list puts it away";
}

TEST_F(CustomerCodeListTest, AnEmptyFieldMarksRowOne) {
    focus_holding("In_SIME", "");
    EXPECT_EQ(marked(), std::vector<int>{1});
    EXPECT_EQ(list()->Current_Row(), 1);
}

TEST_F(CustomerCodeListTest, ACodeTheListLacksMarksNothingWithRowOneCurrent) {
    // 7 is no payment code, so nothing is marked, but row 1 stays current and Down goes from there
    // to row 2.
    focus_holding("In_KSHOHO", "7");
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(list()->Current_Row(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(marked(), std::vector<int>{2});

    focus_holding("In_KSHOHO", "7");
    // Enter on an unmarked list takes the current row 1, code 0, the cash customer.
    press(Qt::Key_Return);  // takes row 1 at once
    EXPECT_EQ(field("In_KSHOHO")->Text(), "0");
    EXPECT_EQ(label("L_KSHOHO"), "現金");
}

TEST_F(CustomerCodeListTest, TypedDigitsMarkTheFirstCodeThatBeginsWithThem) {
    // A two-digit field over a list of 1, 10, 11 and 2 in this order.
    focus_holding("In_SIME", "");
    list()->Code_List_Show(field("In_SIME"),
                           "SELECT SIME AS CD, BIKO AS NM FROM M_SIME WHERE SIME IN (1, 2, 10, 11) "
                           "ORDER BY CAST(SIME AS TEXT)");
    // Sorted as text the codes read 1, 10, 11, 2, which joins to "110112".
    ASSERT_EQ(code(1) + code(2) + code(3) + code(4), "110112");
    type("1");
    EXPECT_EQ(current_code(), "1");
    // "11" skips row 2 ("10") and marks row 3, the first code that begins with both digits.
    type("1");
    EXPECT_EQ(field("In_SIME")->Text(), "11");
    EXPECT_EQ(current_code(), "11");
    EXPECT_EQ(marked(), std::vector<int>{3});

    // The same keys over the list in the master's own order.
    focus_holding("In_SIME", "");
    // In numeric order "1" is found at row 2 after code 0, and "11" further down.
    type("1");
    EXPECT_EQ(current_code(), "1");
    type("1");
    EXPECT_EQ(current_code(), "11");
    type("7");  // "117" would begin no code: the mark stays (and the field takes two digits only)
    EXPECT_EQ(current_code(), "11");
    EXPECT_EQ(field("In_SIME")->Text(), "11");
    press(Qt::Key_Backspace);  // "1"
    EXPECT_EQ(current_code(), "1");
    // An empty field marks row 1, which holds code 0 in the master's order.
    press(Qt::Key_Backspace);  // "": row 1
    EXPECT_EQ(current_code(), "0");
    EXPECT_EQ(marked(), std::vector<int>{1});
}

TEST_F(CustomerCodeListTest, BackspaceAtTheStartAndDeleteAtTheEndMoveNothing) {
    // Backspace at the start and Delete at the end change no text, so no search runs; Home then
    // Delete removes the "2" of "25" and finds "5".
    focus_holding("In_SIME", "25");
    ASSERT_EQ(current_code(), "25");
    press(Qt::Key_Home);
    press(Qt::Key_Backspace);
    EXPECT_EQ(current_code(), "25");
    press(Qt::Key_End);
    press(Qt::Key_Delete);
    EXPECT_EQ(current_code(), "25");
    press(Qt::Key_Home);
    press(Qt::Key_Delete);  // "5"
    EXPECT_EQ(current_code(), "5");
}

TEST_F(CustomerCodeListTest, DownAtTheLastRowAndUpAtTheFirstChangeNothing) {
    // 99 is the last row, so Down stays; Up goes to row 9, code 25.
    focus_holding("In_SIME", "99");
    press(Qt::Key_Down);
    EXPECT_EQ(current_code(), "99");
    press(Qt::Key_Up);
    EXPECT_EQ(current_code(), "25");
    EXPECT_EQ(marked(), std::vector<int>{9});
    // Code 0 is row 1, so Up stays there.
    focus_holding("In_SIME", "0");
    press(Qt::Key_Up);
    EXPECT_EQ(list()->Current_Row(), 1);
    EXPECT_EQ(marked(), std::vector<int>{1});
}

TEST_F(CustomerCodeListTest, EnterAndPicksTakeTheCodeAndItsName) {
    focus_holding("In_SIME", "99");
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(field("In_SIME")->Text(), "25");
    EXPECT_EQ(label("L_SIME"), "25日");
    EXPECT_EQ(focused(screen_), "In_Ksite") << "Enter moves on after the pick";

    focus(field("In_KSHOHO"));
    // A pick on the header row 0 or past the last row is ignored, so the field keeps its "1"; a
    // pick on row 1 takes code 0 whatever the column.
    emit grid()->RowPick(2, 0);  // the header
    emit grid()->RowPick(1, 5);  // beyond the list
    EXPECT_EQ(field("In_KSHOHO")->Text(), "1");
    emit grid()->RowPick(2, 1);
    EXPECT_EQ(field("In_KSHOHO")->Text(), "0");
    EXPECT_EQ(label("L_KSHOHO"), "現金");
    EXPECT_EQ(focused(screen_), "In_KSHOHO");
}

TEST_F(CustomerCodeListTest, ASingleClickOnARowTakesTheCodeAndItsName) {
    focus_holding("In_SIME", "99");
    // The model counts rows from 0, so grid row r is model row r - 1; scrolling first keeps the
    // clicked cell inside the viewport.
    const auto click_row = [this](int row) {
        grid()->scrollTo(grid()->model()->index(row - 1, 1));
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 1));
        sim::mouse_click(grid()->viewport(), Qt::LeftButton, cell.center());
        settle();
    };
    click_row(row_of("15"));
    EXPECT_EQ(field("In_SIME")->Text(), "15") << "one click, not a double click";
    EXPECT_EQ(label("L_SIME"), "15日");
    EXPECT_EQ(focused(screen_), "In_SIME") << "the field keeps the focus";
    EXPECT_EQ(current_code(), "15") << "the clicked row is the current one";
    EXPECT_EQ(marked(), std::vector<int>{row_of("15")});

    // The pick counts as a change: leaving the field checks the code.
    focus(screen_->control("In_Comment"));
    EXPECT_EQ(field("In_SIME")->Text(), "15");
    EXPECT_EQ(label("L_SIME"), "15日");

    // Every code field of the screen picks the same way.
    focus(field("In_KSHOHO"));
    click_row(1);
    EXPECT_EQ(field("In_KSHOHO")->Text(), "0");
    EXPECT_EQ(label("L_KSHOHO"), "現金");
}

TEST_F(CustomerCodeListTest, LeavingAChangedFieldReplacesAnUnknownCodeAndShowsTheName) {
    // Each case enters the field holding "1", types a text and leaves, so the text counts as a
    // change and the check runs; the expected code and the name label follow.
    struct Case {
        const char* field;
        const char* typed;
        const char* code;
        const char* name_label;
        const char* name;
    } cases[] = {
        {"In_KSHOHO", "7", "1", "L_KSHOHO", "売掛"},  // the settings' default
        {"In_SKHOHO", "5", "0", "L_SKHOHO", "繰越請求"},
        {"In_SIME", "", "0", "L_SIME", "なし"},                  // blank becomes 0
        {"In_SIME", "31", "0", "L_SIME", "なし"},                // not offered
        {"In_SIME", "010", "10", "L_SIME", "10日"},              // leading zeros go
        {"In_NOHINSHO", "", "1", "L_NOHINSHO", "標準１頁伝票"},  // no pattern 0
        {"In_NOHINSHO", "2", "2", "L_NOHINSHO", "標準２頁伝票"},
        {"In_KSHOHO", "0", "0", "L_KSHOHO", "現金"},  // last: a cash customer's terms are disabled
    };
    // The cases run on one screen in order, so a case sees what the earlier ones left; the KSHOHO
    // 0 case therefore comes last.
    for (const Case& c : cases) {
        focus_holding(c.field, "1");
        field(c.field)->Set_Text(c.typed);
        focus(screen_->control("In_Comment"));
        EXPECT_EQ(field(c.field)->Text(), c.code) << c.field << " " << c.typed;
        EXPECT_EQ(label(c.name_label), c.name) << c.field << " " << c.typed;
    }

    // A closing day 0 that is not offered leaves the name empty.
    data_sql(R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 0;)");
    // Undoes the last case's 0, which leaves the terms fields disabled, before the closing day is
    // entered.
    field("In_KSHOHO")->Set_Text("1");
    focus_holding("In_SIME", "99");
    field("In_SIME")->Set_Text("");
    focus(screen_->control("In_Comment"));
    EXPECT_EQ(field("In_SIME")->Text(), "0");
    EXPECT_EQ(label("L_SIME"), "");
}

TEST_F(CustomerCodeListTest, LeavingAnUnchangedFieldChecksNothing) {
    // Set while the field has no focus, so entering and leaving it changes nothing and the unknown
    // 7 stays unchecked.
    field("In_KSHOHO")->Set_Text("7");  // set before the field got the focus
    focus(field("In_KSHOHO"));
    focus(screen_->control("In_Comment"));
    EXPECT_EQ(field("In_KSHOHO")->Text(), "7");
}

// A master that cannot be read: the check on leaving names nothing and a
// list connected to it stays empty, both with the failure in the log.
TEST_F(CustomerCodeListTest, AMasterThatCannotBeReadNamesNothingAndIsLogged) {
    const std::filesystem::path log_file = pf / "log" / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log_file));
    // With the billing master gone, both the leaving check and the separately connected list fail
    // on the query.
    data_sql("DROP TABLE M_SKHOHO;");
    focus_holding("In_SKHOHO", "0");
    field("In_SKHOHO")->Set_Text("5");
    focus(screen_->control("In_Comment"));
    EXPECT_EQ(label("L_SKHOHO"), "");

    QWidget host;
    Customer_Code_List other(&host, 0, 0, 3000, 3000);
    other.Connect(Ado_Conn_Data, Customer_Code_Query(Customer_Code_Kind::Skhoho));
    // A list whose query fails holds no rows.
    EXPECT_EQ(other.Row_Count(), 0);
    platform::log::close();

    const std::string text = testsupport::read_file(log_file);
    // Each skipped step must appear in the log with the SQLite error on its own line; when the
    // line is the last one, find gives npos and substr takes the rest of the text.
    for (const char* step : {"skipped Customer_Code_List::Code_Check", "skipped Customer_Code_List::Connect"}) {
        const std::size_t at = text.find(step);
        ASSERT_NE(at, std::string::npos) << step << "\n" << text;
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find("no such table: M_SKHOHO"), std::string::npos)
            << text;
    }
}

}  // namespace
