// The code lists of the code fields in the side panel's grid: shown with the
// field's code highlighted, moved by Up and Down, searched by the digits
// typed into the field, picked with Enter or a double click; the name
// labels, the delivery-date calendar and the partner-shop code.
#include "slip_fixture.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

#include "app/core/data/database_paths.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/simulate.h"

namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

// Fixture over the slip screen whose helpers read the side-panel grid "vaSpread1" by 1-based row,
// with the code in column 1. A current row of 0 means no row is current.
class Code_Lists : public slip_fixture::Slip_Screen {
protected:
    // Seed edits the master data the lists are built from. Setting CHECK to 0 on days 5 and 99
    // drops them from the list, and day 31 is added with -1, which leaves the six closing-day rows
    // the first test counts. Goods kind 50 gets JFLG 0 for the relay-slip test.
    void Seed(platform::db::Database& data) override {
        // Closing days offered: 0, 10, 15, 20, 25 and 31, in that order.
        data.execute(R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME IN (5, 99))");
        // The BIKO given here is what the second grid column shows for this row, as the first test
        // checks on row 6.
        data.execute(R"(INSERT INTO M_SIME (SIME, BIKO, "CHECK") VALUES (31, '31日', -1))");
        // A goods kind of the shop's own, not offered on relay slips.
        data.execute("INSERT INTO M_HINSHU (HINSHU, HINSHUNM, JFLG) VALUES (50, '自店加工', 0)");
    }

    // Looked up by name on every call, so each helper reads the grid as it is at the moment of the
    // check.
    pf::Grid* grid() const { return slip->control_as<pf::Grid>("vaSpread1"); }
    int current() const { return grid()->ActiveRow(); }
    int rows() const { return grid()->MaxRows(); }
    // Column 1 of the row; "?" stands in when GetText has no value, so a row past the end fails
    // the comparison instead of ending the test.
    std::string code(int row) const { return grid()->GetText(1, row).value_or("?"); }
    // Only the code cell's back color is compared, against one fixed color value.
    bool highlighted(int row) const { return grid()->grid_model()->back_color(1, row) == 0x00FF8080u; }
    // Rows 1 to MaxRows are scanned, row 0 being the header. Expecting exactly one row proves the
    // highlight moved rather than being added to the old one.
    std::vector<int> highlighted_rows() const {
        std::vector<int> out;
        for (int r = 1; r <= rows(); ++r)
            if (highlighted(r)) out.push_back(r);
        return out;
    }
};

// The list holds 0, 10, 15, 20, 25 and 31, so code 25 is row 5 and 31 is row 6. The closing day
// needs method 1 before the field is focused.
TEST_F(Code_Lists, AFieldsCodeIsHighlightedWhenItsListOpens) {
    pf::set_control_text(control("In_KSHOHO"), "1");  // the closing day shows only for credit
    pf::set_control_text(control("In_SIME"), "25");
    focus("In_SIME");
    ASSERT_TRUE(grid()->isVisible());
    ASSERT_EQ(rows(), 6);
    EXPECT_EQ(code(5), "25");
    EXPECT_EQ(current(), 5);
    EXPECT_EQ(highlighted_rows(), std::vector<int>{5});
    EXPECT_EQ(grid()->GetText(2, 6), "31日");
}

// A blank field opens the list with no current row. Down stops at row 1 and the last row, Up stops
// at row 1, and the keys never move the focus to the grid.
TEST_F(Code_Lists, UpAndDownMoveTheHighlightWithinTheList) {
    focus("In_SHCD", 0);  // blank: codes 5, 12, 100
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(highlighted_rows().empty());
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(highlighted_rows(), std::vector<int>{1});
    press(Qt::Key_Up);
    EXPECT_EQ(current(), 1) << "nothing above row 1";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 3) << "nothing below the last row";
    EXPECT_EQ(highlighted_rows(), std::vector<int>{3});
    EXPECT_EQ(focused(), "In_SHCD(0)") << "the keys stay with the field";
}

// Traced over codes 5, 12 and 100. "1" finds 12 at row 2, "10" finds 100, and Backspace back to
// "1" finds 12 again. "17" matches nothing, so the current row stays on 12.
TEST_F(Code_Lists, TypedDigitsMoveToTheFirstCodeThatBeginsWithThem) {
    focus("In_SHCD", 0);
    sim::type_text(nullptr, "1");
    EXPECT_EQ(code(current()), "12");
    sim::type_text(nullptr, "0");
    EXPECT_EQ(code(current()), "100");
    press(Qt::Key_Backspace);
    EXPECT_EQ(code(current()), "12");
    sim::type_text(nullptr, "7");  // "17": no code begins so
    EXPECT_EQ(code(current()), "12");
    EXPECT_EQ(highlighted_rows(), std::vector<int>{2});

    // Everything selected and deleted: no current row.
    focus("In_HTTIME");
    // The text is set while the field is not focused, so opening the list at the next focus places
    // the current row from the field's existing code.
    pf::set_control_text(control("In_SHCD", 0), "12");
    focus("In_SHCD", 0);
    ASSERT_EQ(current(), 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(highlighted_rows().empty());
}

// Enter takes the row the typing found, fills the whole goods line from the master and
// recalculates the total, then moves to the name field.
TEST_F(Code_Lists, EnterTakesTheCodeTheTypingFound) {
    focus("In_SHCD", 0);
    sim::type_text(nullptr, "1");
    enter();
    EXPECT_EQ(text("In_SHCD", 0), "12");
    EXPECT_EQ(text("In_SHNAME", 0), "花束Ａ") << "the whole line at once";
    EXPECT_EQ(text("In_TANKA", 0), "3,000");
    EXPECT_EQ(text("In_TOTAL"), "3,150");
    EXPECT_EQ(focused(), "In_SHNAME(0)") << "then on to the next field";

    // Enter on a known code takes it again: the master's price comes back.
    enter_field("In_TANKA", 0, "2000");
    focus("In_SHCD", 0);
    EXPECT_EQ(current(), 2);
    enter();
    EXPECT_EQ(lines().at(0).TANKA, 3000);
}

// Row 1 is empty and nothing is current: Enter only moves to the name field, writes no code and
// adds no line.
TEST_F(Code_Lists, EnterWithoutACurrentRowOnlyMovesOn) {
    focus("In_SHCD", 1);
    enter();
    EXPECT_EQ(focused(), "In_SHNAME(1)");
    EXPECT_EQ(text("In_SHCD", 1), "");
    EXPECT_EQ(lines().size(), 1u);
}

// SearchCol looks through column 1 from row 1 to the last row and returns -1 when no row holds the
// text. A pick writes the code and both names but, unlike Enter, keeps the focus on the field.
TEST_F(Code_Lists, APickWritesTheCodeAndShowsItsName) {
    focus("In_HINSHU");
    const int row = grid()->SearchCol(1, 1, rows(), "4");
    ASSERT_GT(row, 0);
    emit grid()->RowPick(1, row);
    settle();
    EXPECT_EQ(text("In_HINSHU"), "4");
    EXPECT_EQ(text("L_HINSHU"), "スタンド花");
    EXPECT_EQ(text("In_HINMEI"), "スタンド花");
    EXPECT_EQ(focused(), "In_HINSHU");

    // A pick on row 0 is ignored, so the code stays 4.
    emit grid()->RowPick(1, 0);  // the header
    settle();
    EXPECT_EQ(text("In_HINSHU"), "4");
}

// Model row 0 is grid row 1, which is why the click on it makes current row 1. Picking a class on
// goods row 3 creates lines up to index 3, four in all.
TEST_F(Code_Lists, ADoubleClickOnARowPicksIt) {
    focus("In_KZKBN", 3);
    ASSERT_EQ(rows(), 3);
    auto* view = static_cast<QTableView*>(grid());
    const QRect cell = view->visualRect(view->model()->index(0, 1));  // row of code 0
    // As the window system delivers a double click: a click, then the
    // second press as a double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(current(), 1) << "the clicked row becomes current";
    EXPECT_EQ(highlighted_rows(), std::vector<int>{1});
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
    EXPECT_EQ(text("In_KZKBN", 3), "0");
    EXPECT_EQ(text("L_KZKBN", 3), "内税");
    EXPECT_EQ(lines().size(), 4u) << "a class that is found makes its line";
    EXPECT_EQ(focused(), "In_KZKBN(3)");
}

// Slip kind 1 leaves out goods kind 50, whose JFLG is 0. The list is one row shorter and SearchCol
// no longer finds it.
TEST_F(Code_Lists, RelaySlipsListOnlyTheRelayCodes) {
    focus("In_HINSHU");
    const int own = rows();
    enter_field("In_DENKBN", -1, "1");
    focus("In_HINSHU");
    EXPECT_EQ(rows(), own - 1);
    EXPECT_EQ(grid()->SearchCol(1, 1, rows(), "50"), -1);
}

// The grid shows for the code fields SHCD and TANI and hides for HTTIME and SU. The unit list's
// first row names 個.
TEST_F(Code_Lists, FieldsWithoutAListHideIt) {
    focus("In_SHCD", 0);
    EXPECT_TRUE(grid()->isVisible());
    focus("In_HTTIME");
    EXPECT_FALSE(grid()->isVisible());
    focus("In_TANI", 2);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_EQ(grid()->GetText(2, 1), "個");
    focus("In_SU", 2);
    EXPECT_FALSE(grid()->isVisible());
}

// The fixture's today is selected first. A clicked date is split into the three date fields as a
// two-digit year 10, month 3 and day 5 without leading zeros, and the focus moves to the time.
TEST_F(Code_Lists, ACalendarDateFillsTheDeliveryDate) {
    auto* calendar = slip->control_as<QCalendarWidget>("MonthView1");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2010, 3, 15)) << "today";
    emit calendar->clicked(QDate(2010, 3, 5));
    settle();
    EXPECT_EQ(text("In_HTDATE", 0), "10");
    EXPECT_EQ(text("In_HTDATE", 1), "3");
    EXPECT_EQ(text("In_HTDATE", 2), "5");
    EXPECT_EQ(focused(), "In_HTTIME");
}

// After the base set-up, one member shop is added to the separate database at Jftd_Mdb_Path. Its
// name is stored with spaces around it.
class Partner_Shop : public Code_Lists {
protected:
    void SetUp() override {
        Code_Lists::SetUp();
        platform::db::Database jftd(orvane::Jftd_Mdb_Path);
        jftd.execute(
            "INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名, 所在地住所, 注文配達店向け電話番号, FAX) "
            "VALUES ('12345678', ' 花のアトリエ ', '札幌市中央区1-2', '011-222-3333', '011-222-4444')");
    }
};

// On a relay slip a member code fills the name, address, phone and fax outputs, and the name is
// shown without the stored spaces.
TEST_F(Partner_Shop, AMemberCodeShowsTheShop) {
    enter_field("In_DENKBN", -1, "1");
    enter_field("In_Youcd", -1, "12345678");
    EXPECT_EQ(text("o_Younm"), "花のアトリエ");
    EXPECT_EQ(text("o_Youaddr"), "札幌市中央区1-2");
    EXPECT_EQ(text("o_Youtel"), "011-222-3333");
    EXPECT_EQ(text("o_Youfax"), "011-222-4444");

    // A code is a value, never part of the statement.
    EXPECT_EQ(orvane::Jftd_Meibo_Name("1' OR '1'='1"), "");
    // Spaces around the code are trimmed before the lookup, so the padded code still finds the
    // shop.
    EXPECT_EQ(orvane::Jftd_Meibo_Name(" 12345678 "), "花のアトリエ") << "trimmed";

    // An unknown code empties all four outputs but is kept in the field.
    enter_field("In_Youcd", -1, "99999999");
    EXPECT_EQ(text("In_Youcd"), "99999999") << "the code stays";
    EXPECT_EQ(text("o_Younm"), "");
    EXPECT_EQ(text("o_Youaddr"), "");
    EXPECT_EQ(text("o_Youtel"), "");
    EXPECT_EQ(text("o_Youfax"), "");
}

}  // namespace
