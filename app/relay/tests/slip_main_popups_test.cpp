// The relay order entry screen's pop-ups on the real screen: the code list
// of a fixed table or of a master (its rows read back with the sqlite3
// program), where it stands, the row its field's code marks, Up, Down,
// Enter and a mouse pick; the calendar of the wished dates; and fields
// without a list hiding whatever was open.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QRadioButton>

#include "app/core/screens/code_list.h"
#include "app/relay/tests/slip_main_fixture.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

constexpr pf::OleColor Marked = 0x00FFFFC0;

class SlipMainPopups : public SlipMainTest {
protected:
    void SetUp() override {
        SlipMainTest::SetUp();
        ASSERT_NE(open(), nullptr);
    }
    pf::Grid& list() const { return *screen->vaSpread1; }
    std::vector<std::string> column(int col) const {
        std::vector<std::string> cells;
        for (int r = 1; r <= list().MaxRows(); ++r) cells.push_back(list().GetText(col, r).value_or("?"));
        return cells;
    }
    // The rows painted as marked.
    std::vector<int> marked() const {
        std::vector<int> rows;
        for (int r = 1; r <= list().MaxRows(); ++r)
            if (list().grid_model()->back_color(1, r) == Marked) rows.push_back(r);
        return rows;
    }
    int current() const { return screen->Codes()->Current_Row(); }
    pf::TwipsRect place(std::string_view name) const { return pf::geometry_twips(control(name)); }
};

TEST_F(SlipMainPopups, FixedTablesOpenUnderTheirFieldsWithTheFieldsCodeMarked) {
    struct Case {
        const char* field;
        const char* text;
        std::vector<std::string> codes;
        int marked;
    };
    const Case cases[] = {
        {"In_TDSEX", "4", {"1", "2", "3", "4"}, 4}, {"In_CNOLD", "999", {"1", "2", "3", "4", "5", "6", "999"}, 7},
        {"In_Cmail", "0", {"0", "1"}, 1},           {"In_Msgcd", "", {"1", "2", "3", "4", "5", "999"}, 0},
        {"In_JURYO", "7", {"1", "2", "999"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        set(c.field, c.text);
        focus(c.field);
        ASSERT_TRUE(list().isVisible());
        EXPECT_EQ(column(1), c.codes);
        EXPECT_EQ(current(), c.marked);
        EXPECT_EQ(marked(), c.marked ? std::vector<int>{c.marked} : std::vector<int>{});
        // Under the field, as high as its rows.
        const pf::TwipsRect f = place(c.field), l = pf::geometry_twips(&list());
        const auto near = [](int a, int b) { return std::abs(a - b) <= 15; };  // whole pixels
        EXPECT_TRUE(near(l.left, f.left)) << l.left << " " << f.left;
        EXPECT_TRUE(near(l.top, f.top + f.height)) << l.top;
        EXPECT_TRUE(near(l.height, static_cast<int>(c.codes.size()) * 270 + 280)) << l.height;
    }
    EXPECT_EQ(column(2), (std::vector<std::string>{"郵送", "FAX", "不要"}));
}

TEST_F(SlipMainPopups, MasterListsOfferTheRelayCodeSetAndThePurposeListStandsRightOfItsField) {
    data_sql("INSERT INTO M_HINSHU (HINSHU, HINSHUNM, JFLG) VALUES (50, '自店の品', 0);");
    const auto codes = [&](const std::string& sql) {
        std::vector<std::string> cells;
        for (const std::string& line : lines_of(data_sql(sql))) cells.push_back(line);
        return cells;
    };
    struct Case {
        const char* field;
        std::string sql;
    };
    const Case cases[] = {
        {"In_KSHOHO", "SELECT KSHOHO FROM M_KSHOHO ORDER BY KSHOHO;"},
        {"In_Hinshu(2)", "SELECT HINSHU FROM M_HINSHU WHERE JFLG <> 0 ORDER BY HINSHU;"},
        {"In_YOTO", "SELECT YOTO FROM M_YOTO WHERE JFLG <> 0 ORDER BY YOTO;"},
        {"In_JTANI", "SELECT TANI FROM M_TANI WHERE JFLG <> 0 ORDER BY TANI;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::vector<std::string> want = codes(c.sql);
        focus(c.field);
        ASSERT_TRUE(list().isVisible());
        EXPECT_EQ(column(1), want);
    }
    // The purpose list: right of the field, its bottom 200 above the
    // screen's bottom edge.
    focus("In_YOTO");
    const pf::TwipsRect f = place("In_YOTO"), l = pf::geometry_twips(&list());
    const int height = list().MaxRows() * 270 + 280;
    EXPECT_NEAR(l.left, f.left + f.width, 15);
    EXPECT_NEAR(l.top, J_Slip_Main::Screen_Height - height - 200, 15);
    EXPECT_EQ(marked(), (std::vector<int>{11})) << "the preset purpose 60 is marked";
}

TEST_F(SlipMainPopups, UpDownAndEnterWorkTheListUntilTheUserTypes) {
    set("In_TDOLD", "999");
    focus("In_TDOLD");
    ASSERT_EQ(current(), 7);
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 7) << "the last row stays";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(current(), 5);
    EXPECT_EQ(marked(), (std::vector<int>{5}));
    press(Qt::Key_Return);
    EXPECT_EQ(text("In_TDOLD"), "5");
    EXPECT_EQ(text("L_TDOLD"), "５０代");
    EXPECT_EQ(focused(), "In_CNCD");
    EXPECT_FALSE(list().isVisible()) << "the next field hides the list";

    // A blank field marks nothing; Up stays, the first Down marks row 1.
    set("In_Msgcd", "");
    focus("In_Msgcd");
    press(Qt::Key_Up);
    EXPECT_EQ(current(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 1);
    // Once typed into, the field's keys no longer move the list.
    type("3");
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(text("In_Msgcd"), "3");
    EXPECT_EQ(text("L_MSGCD"), "木札") << "the name comes from the field's leave";
}

TEST_F(SlipMainPopups, AMousePickTakesTheRowAndLeavesTheField) {
    focus("In_CNSEX");
    const QRect row2 = list().visualRect(list().model()->index(1, 1));
    sim::mouse_click(list().viewport(), Qt::LeftButton, row2.center());
    settle();
    EXPECT_EQ(text("In_CNSEX"), "2");
    EXPECT_EQ(text("L_CNSEX"), "女性");
    EXPECT_EQ(focused(), "In_CNOLD");
}

TEST_F(SlipMainPopups, TheCalendarOfTheWishedDates) {
    set("In_HTDATET", "10/02/03");
    focus("In_HTDATET");
    ASSERT_TRUE(screen->MonthView1->isVisible());
    EXPECT_EQ(screen->MonthView1->selectedDate(), QDate(2010, 2, 3));
    EXPECT_EQ(screen->MonthView1->minimumDate(), QDate(2009, 1, 15));
    EXPECT_EQ(screen->MonthView1->maximumDate(), QDate(2011, 1, 15));
    const pf::TwipsRect f = place("In_HTDATET"), c = pf::geometry_twips(screen->MonthView1);
    EXPECT_NEAR(c.left, f.left, 15);
    EXPECT_NEAR(c.top, f.top + f.height, 15);

    // A text that is no date opens on today; a click writes yy/MM/dd into
    // the field that opened it and closes the calendar.
    set("In_HTDATEF", "next week");
    focus("In_HTDATEF");
    EXPECT_EQ(screen->MonthView1->selectedDate(), QDate(2010, 1, 15));
    emit screen->MonthView1->clicked(QDate(2010, 5, 3));
    settle();
    EXPECT_EQ(text("In_HTDATEF"), "10/05/03");
    EXPECT_EQ(text("In_HTDATET"), "10/02/03");
    EXPECT_FALSE(screen->MonthView1->isVisible());
    EXPECT_EQ(focused(), "In_HTDATEF");

    // Entering a field without a pop-up hides an open one.
    focus("In_HTDATET");
    ASSERT_TRUE(screen->MonthView1->isVisible());
    focus("In_Youcd");
    EXPECT_FALSE(screen->MonthView1->isVisible());
    focus("In_KSHOHO");
    ASSERT_TRUE(list().isVisible());
    sim::mouse_click(screen->O2[0]);
    settle();
    EXPECT_FALSE(list().isVisible());
}

}  // namespace
}  // namespace relay_test
