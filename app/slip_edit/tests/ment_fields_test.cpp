// The correction screen as the user works it, offscreen with real focus and
// key events: the code list of a code field (marking, arrows, the jump by
// typed digits, the pick), the goods rows (delete, clear, insert, scroll),
// the unit, tax-class and relay-unit codes opening beside their names, and
// the lookups of the fields that are left changed.

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <span>

#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/masters/tests/screen_helpers.h"
#include "platform/db/database.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/twips.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;
using namespace masters_test::screen;

class Ment_Fields_Test : public Slip_Edit {
protected:
    void SetUp() override {
        Slip_Edit::SetUp();
        platform::db::Database data(data_path);
        // Kinds 1, 12 and 120 in this order; only 12 is offered for relay
        // orders.
        data.execute("DELETE FROM M_HINSHU");
        data.execute(
            "INSERT INTO M_HINSHU (HINSHU, HINSHUNM, JFLG) VALUES (1, '生花', 0), (12, '花束', -1), (120, '鉢物', 0)");
        data.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (13, '無料包装', 1, 0, 1)");
    }

    Code_List& list() { return screen()->Code_List_Of(); }
    QScrollBar* scroll() { return qobject_cast<QScrollBar*>(control("VScroll")); }
    void enter(std::string_view name, int index = -1) {
        focus(control(name, index));
        settle();
    }
    // The field's place in twips inside its frame.
    pf::TwipsRect place(std::string_view name, int index = -1) { return pf::geometry_twips(control(name, index)); }
    // Left and width of a field in twips, to the nearest pixel.
    std::pair<int, int> span(std::string_view name, int index = -1) {
        const pf::TwipsRect r = place(name, index);
        return {pixels(r.left), pixels(r.width)};
    }
    static int pixels(int twips) { return pf::twips_to_pixels(twips); }
    static std::pair<int, int> pixels(std::pair<int, int> twips) { return {pixels(twips.first), pixels(twips.second)}; }
    // The texts of the five rows' names and their numbers.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int r = 0; r < B_Slip_Ment::Rows; ++r) out.push_back(text("L_Seq", r) + ":" + text("In_SHNAME", r));
        return out;
    }
};

TEST_F(Ment_Fields_Test, TypedDigitsJumpThroughTheCodeListAndEnterPicksTheKind) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(1))), nullptr);
    set("In_HINSHU", "");
    enter("In_HINSHU");
    ASSERT_TRUE(list().Visible());
    ASSERT_EQ(list().Row_Count(), 3);
    EXPECT_EQ(list().Current_Row(), 0) << "an empty field marks no row";
    EXPECT_FALSE(list().Is_Highlighted(1));
    press(Qt::Key_Down);
    EXPECT_EQ(list().Current_Row(), 1);
    EXPECT_TRUE(list().Is_Highlighted(1));
    press(Qt::Key_Backspace);
    EXPECT_EQ(list().Current_Row(), 1) << "Backspace in an empty field changes nothing";

    type("1");
    EXPECT_EQ(list().Current_Row(), 1);
    EXPECT_TRUE(list().Is_Highlighted(1));
    type("2");
    EXPECT_EQ(text("In_HINSHU"), "12");
    EXPECT_EQ(list().Current_Row(), 2) << "12 follows the 1";
    EXPECT_TRUE(list().Is_Highlighted(2));
    EXPECT_FALSE(list().Is_Highlighted(1));
    EXPECT_EQ(list().Grid()->grid_model()->fore_color(1, 2), 0x00FFFFFFu) << "white on blue";
    EXPECT_EQ(list().Grid()->grid_model()->back_color(1, 2), 0x00FF8080u);

    // Enter picks, and then moves on as in any field.
    press(Qt::Key_Return);
    EXPECT_EQ(text("L_HINSHU"), "花束");
    EXPECT_EQ(text("In_HINMEI"), "お誕生日花束") << "the goods name follows the pick";
    EXPECT_EQ(screen()->Meisai_Lines()[0].SHNAME, "お誕生日花束");
    EXPECT_EQ(focused(screen()), "In_YOTO");
}

TEST_F(Ment_Fields_Test, TheListMarksTheFieldsCodeOrLeavesRowOneCurrentUnmarked) {
    struct Case {
        const char* code;
        int current;
        bool marked;
    };
    const Case cases[] = {{"12", 2, true}, {"7", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Slip_Fields slip = Own_Shop_Slip();
        slip.set("In_HINSHU", c.code);
        ASSERT_NE(Open(Store(slip, Lines(1))), nullptr);
        enter("In_HINSHU");
        EXPECT_EQ(list().Current_Row(), c.current);
        EXPECT_EQ(list().Is_Highlighted(c.current), c.marked);
        enter("In_HTTIME");
        EXPECT_FALSE(list().Visible()) << "a field without a list hides it";
        screen()->unload();
        settle();
    }
}

TEST_F(Ment_Fields_Test, RelaySlipsOfferOnlyTheRelayKinds) {
    ASSERT_NE(Open(Store(Relay_Slip(1))), nullptr);
    enter("In_HINSHU");
    ASSERT_EQ(list().Row_Count(), 1);
    EXPECT_EQ(list().Text(1, 1), "12");
}

TEST_F(Ment_Fields_Test, DeletingALineMovesTheRestUpAndTheScrollFollows) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(7))), nullptr);
    scroll()->setValue(2);
    settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"3:品3", "4:品4", "5:品5", "6:品6", "7:品7"}));
    pf::click_control(*screen(), "Sclr_S(4)");  // the line of row 4: index 6
    settle();
    EXPECT_EQ(screen()->Meisai_Lines().size(), 6u);
    EXPECT_EQ(scroll()->maximum(), 1);
    EXPECT_EQ(scroll()->value(), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2:品2", "3:品3", "4:品4", "5:品5", "6:品6"}));
    // 100 + ... + 600 at 5 percent on top.
    EXPECT_EQ(text("In_SHOKEI"), "2,100");
    EXPECT_EQ(text("In_TOTAL"), "2,205");
    EXPECT_EQ(focused(screen()), "In_SHCD(4)");
}

TEST_F(Ment_Fields_Test, TheOnlyLineDeletedLeavesOneEmptyLineAndZeroTotals) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(1))), nullptr);
    pf::click_control(*screen(), "Sclr_S(0)");
    settle();
    ASSERT_EQ(screen()->Meisai_Lines().size(), 1u);
    EXPECT_EQ(screen()->Meisai_Lines()[0], Meisai_Rec{});
    EXPECT_EQ(rows()[0], "1:");
    EXPECT_EQ(text("In_TOTAL"), "") << "recomputed over the empty line";
    pf::click_control(*screen(), "Sclr_S(3)");  // a row past the last line
    settle();
    EXPECT_EQ(screen()->Meisai_Lines().size(), 1u);
}

TEST_F(Ment_Fields_Test, AddingRowsAndClearingAll) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(5))), nullptr);
    pf::click_control(*screen(), "Sins");
    settle();
    EXPECT_EQ(scroll()->maximum(), 5);
    EXPECT_EQ(scroll()->value(), 5);
    EXPECT_EQ(screen()->Meisai_Lines().size(), 10u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"6:", "7:", "8:", "9:", "10:"}));
    // Scrolling back shows each line with its tax class and its name.
    scroll()->setValue(0);
    settle();
    EXPECT_EQ(rows()[4], "5:品5");
    EXPECT_EQ(text("In_KZKBN", 4), "2");
    EXPECT_EQ(text("L_KZKBN", 4), "外税");

    pf::click_control(*screen(), "Sclr");
    settle();
    EXPECT_EQ(screen()->Meisai_Lines().size(), 1u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:", "2:", "3:", "4:", "5:"}));
    for (const char* total : {"In_SHOKEI", "In_TAX", "In_TOTAL"}) EXPECT_EQ(text(total), "") << total;
    EXPECT_EQ(scroll()->maximum(), 0);
    EXPECT_EQ(scroll()->value(), 0);
}

TEST_F(Ment_Fields_Test, CodesOpenBesideTheirNamesWhileFocusedAndCloseWhenLeft) {
    struct Case {
        const char* field;
        int index;
        const char* label;  // the control that makes room
        std::pair<int, int> field_focused, label_focused, field_left, label_left;
    };
    const Case own_shop[] = {
        {"In_TANI", 2, "L_TANI", {6450, 555}, {6990, 885}, {6450, 0}, {6450, 1440}},
        {"In_KZKBN", 0, "L_KZKBN", {10650, 315}, {10950, 835}, {10650, 0}, {10650, 1140}},
    };
    const Case relay[] = {
        {"In_JTANI", -1, "In_JSU", {2040, 615}, {1185, 855}, {2640, 0}, {1185, 1455}},
    };
    for (bool relay_slip : {false, true}) {
        ASSERT_NE(Open(relay_slip ? Store(Relay_Slip(1)) : Store(Own_Shop_Slip(), Lines(3))), nullptr);
        for (const Case& c : relay_slip ? std::span<const Case>(relay) : std::span<const Case>(own_shop)) {
            SCOPED_TRACE(c.field);
            const int label_index = relay_slip ? -1 : c.index;
            // Reached through its name, as a click on the name does.
            if (auto* name = qobject_cast<Name_Label*>(control(c.label, label_index)))
                emit name->Click();
            else
                focus(control(c.field, c.index));
            settle();
            EXPECT_EQ(focused(screen()),
                      c.index < 0 ? std::string(c.field) : std::string(c.field) + "(" + std::to_string(c.index) + ")");
            EXPECT_EQ(span(c.field, c.index), pixels(c.field_focused));
            EXPECT_EQ(span(c.label, label_index), pixels(c.label_focused));
            EXPECT_TRUE(list().Visible());
            // Left without typing: closed all the same.
            enter("In_HTTIME");
            EXPECT_EQ(span(c.field, c.index), pixels(c.field_left));
            EXPECT_EQ(span(c.label, label_index), pixels(c.label_left));
        }
        screen()->unload();
        settle();
    }
}

TEST_F(Ment_Fields_Test, GoodsCodesFillTheirRowOrKeepItWhenUnknown) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(2))), nullptr);
    // An unknown code keeps name and price; the line keeps the code's digits.
    enter("In_SHCD", 1);
    type("77");
    enter("In_SHNAME", 1);
    EXPECT_EQ(text("In_SHNAME", 1), "品2");
    EXPECT_EQ(text("In_TANKA", 1), "200");
    EXPECT_EQ(screen()->Meisai_Lines()[1].SHCD, "77");
    // A goods without a price on an empty row: quantity 1, price kept (none).
    enter("In_SHCD", 2);
    type("13");
    enter("In_SHNAME", 2);
    EXPECT_EQ(text("In_SHNAME", 2), "無料包装");
    EXPECT_EQ(text("In_SU", 2), "1");
    EXPECT_EQ(text("L_TANI", 2), "個");
    EXPECT_EQ(text("L_KZKBN", 2), "非課税");
    ASSERT_EQ(screen()->Meisai_Lines().size(), 3u);
    EXPECT_EQ(screen()->Meisai_Lines()[2].SU, 1);
    EXPECT_EQ(screen()->Meisai_Lines()[2].TANKA, 0);
    // A price with decimals (pasted: the field takes no typed point) is
    // stored rounded, shown with separators.
    enter("In_TANKA", 2);
    set("In_TANKA", "1234.6", 2);
    enter("In_SHNAME", 2);
    EXPECT_EQ(screen()->Meisai_Lines()[2].TANKA, 1235);
    EXPECT_EQ(text("In_TANKA", 2), "1,235");
    EXPECT_EQ(text("In_KIN", 2), "1,235");
    // A unit that is not in the master on a row past the last line makes no
    // line; a known one does.
    enter("In_TANI", 4);
    type("9");
    enter("In_SHNAME", 4);
    EXPECT_EQ(screen()->Meisai_Lines().size(), 3u);
    EXPECT_EQ(text("L_TANI", 4), "");
}

TEST_F(Ment_Fields_Test, TermsFallBackToTheShopsDefaultsAndCodesLeftAloneDoNothing) {
    ASSERT_NE(Open(Store(Own_Shop_Slip(), Lines(1))), nullptr);
    set("In_KSHOHO", "1");
    settle();
    enter("In_SKHOHO");
    type("7");
    enter("In_SIME");
    EXPECT_EQ(text("In_SKHOHO"), "0") << "a billing method not in the master becomes the shop's";
    EXPECT_EQ(text("L_SKHOHO"), "繰越請求");
    type("3");
    enter("In_HTTIME");
    EXPECT_EQ(text("In_SIME"), "0") << "a closing day not offered becomes none";
    EXPECT_EQ(text("L_SIME"), "なし");

    // Passing through the orderer's code changes nothing; emptied, only
    // what is shown of the terms follows.
    set("In_CNNAME", "手入力");
    enter("In_CNCD");
    enter("In_HTTIME");
    EXPECT_EQ(text("In_CNNAME"), "手入力");
    enter("In_CNCD");
    type("1");
    enter("In_HTTIME");
    EXPECT_EQ(text("In_CNNAME"), "鈴木一郎") << "a known customer fills the orderer";
    EXPECT_EQ(text("In_SIME"), "20");
    EXPECT_FALSE(control("In_SIME")->isEnabled()) << "a customer's terms come from the master";
    enter("In_CNCD");
    press(Qt::Key_Backspace);
    enter("In_HTTIME");
    EXPECT_EQ(text("In_CNNAME"), "鈴木一郎") << "emptied, the orderer stays";
    EXPECT_EQ(text("In_SIME"), "20");
    EXPECT_TRUE(control("In_SIME")->isEnabled()) << "without a customer the terms are typed";
}

}  // namespace
