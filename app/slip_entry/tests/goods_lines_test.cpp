// The goods lines on the screen: the goods-code lookup and what it fills,
// unknown and emptied codes, units and prices, new pages, scrolling that
// keeps each line's values, deleting and clearing lines.
#include "slip_fixture.h"

#include <QScrollBar>
#include <stdexcept>

#include "app/core/database_paths.h"
#include "app/core/system_records.h"
#include "app/core/value_routines.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace {

namespace pf = platform::forms;

// Fixture whose scroll bar value is the index of the line shown in the top row, so row j shows
// line value + j.
class Goods_Lines : public slip_fixture::Slip_Screen {
protected:
    QScrollBar* scroll() const { return slip->control_as<QScrollBar>("VScroll"); }

    // Line n (from 0) typed with its own name, quantity and price through
    // the row that shows it.
    void type_line(int row, int n) {
        // Line n is given name 品(n+1), quantity n+1 and price 100(n+1). For n = 2 that is 品3, 3
        // and 300, so its amount is 900, and each line's amount differs from the others.
        enter_field("In_SHNAME", row, "品" + std::to_string(n + 1));
        enter_field("In_SU", row, std::to_string(n + 1));
        enter_field("In_TANKA", row, std::to_string(100 * (n + 1)));
    }

    // Every row against the line it shows.
    void rows_show_lines() {
        // Rows stop at the first one past the last line, since rows beyond it have no line to
        // compare. Zero quantities and amounts show empty, and amounts show with English grouping,
        // e.g. 2700 as "2,700".
        const int top = scroll()->value();
        for (int j = 0; j < orvane::B_Slip_Main::Rows; ++j) {
            const std::size_t n = static_cast<std::size_t>(top + j);
            if (n >= lines().size()) break;
            const orvane::Meisai_Rec& l = lines()[n];
            EXPECT_EQ(text("L_Seq", j), std::to_string(n + 1)) << "row " << j;
            EXPECT_EQ(text("In_SHNAME", j), l.SHNAME) << "row " << j;
            EXPECT_EQ(text("In_SU", j), l.SU ? std::to_string(l.SU) : "") << "row " << j;
            const QString amount = QLocale(QLocale::English).toString(qlonglong(l.KIN));
            EXPECT_EQ(text("In_KIN", j), l.KIN ? amount.toStdString() : "") << "row " << j;
        }
    }
};

// Code 12 gives name 花束Ａ, unit 2 (束), price 3000 and class 2 (外税), with a quantity of 1. The
// amount is 3,000 and the total 3,150.
TEST_F(Goods_Lines, AFoundGoodsCodeFillsTheLineAndRecalculates) {
    enter_field("In_SHCD", 0, "12");
    EXPECT_EQ(text("In_SHNAME", 0), "花束Ａ");
    EXPECT_EQ(text("In_SU", 0), "1");
    EXPECT_EQ(text("In_TANI", 0), "2");
    EXPECT_EQ(text("L_TANI", 0), "束");
    EXPECT_EQ(text("In_TANKA", 0), "3,000");
    EXPECT_EQ(text("In_KZKBN", 0), "2");
    EXPECT_EQ(text("L_KZKBN", 0), "外税");
    EXPECT_EQ(text("In_KIN", 0), "3,000");
    EXPECT_EQ(text("In_TOTAL"), "3,150");
    const orvane::Meisai_Rec& l = lines().at(0);
    EXPECT_EQ(l.SHCD, "12");
    EXPECT_EQ(l.SHNAME, "花束Ａ");
    EXPECT_EQ(l.TANI, "2");
    EXPECT_EQ(l.TANINM, "束");
    EXPECT_EQ(l.SU, 1);
    EXPECT_EQ(l.TANKA, 3000);
    EXPECT_EQ(l.KZKBNNM, "外税");
}

// Goods 200 gets a unit 9 and a class 5 that have no names. Looking up 12 first checks that the
// earlier lookup's names are not carried over. Tab leaves the field because Enter would take the
// list's highlighted code.
TEST_F(Goods_Lines, AGoodsWhoseUnitAndClassAreMissingGetsEmptyNames) {
    platform::db::Database(orvane::Data_Mdb_Path)
        .execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (200, '特注', 9, 5000, 5)");
    enter_field("In_SHCD", 0, "12");  // unit 束, class 外税
    type("In_SHCD", 1, "200");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_SHNAME", 1), "特注");
    EXPECT_EQ(text("L_TANI", 1), "") << "not the unit of the goods looked up before";
    EXPECT_EQ(text("L_KZKBN", 1), "");
    EXPECT_EQ(lines().at(1).TANINM, "");
    EXPECT_EQ(lines().at(1).KZKBNNM, "");
    EXPECT_EQ(lines().at(1).KZKBN, "5");
}

// Leaving a code that did not change does not repeat the lookup, so the typed price 2500 survives.
TEST_F(Goods_Lines, ACodeLeftUnchangedIsNotLookedUpAgain) {
    enter_field("In_SHCD", 0, "12");
    enter_field("In_TANKA", 0, "2500");
    focus("In_SHCD", 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(lines().at(0).TANKA, 2500);
    EXPECT_EQ(text("In_TANKA", 0), "2,500");
}

// Goods 100 has no price, so the lookup fills the name but leaves the typed 800 and an amount of
// 800.
TEST_F(Goods_Lines, AGoodsWithoutPriceKeepsTheLinesPrice) {
    enter_field("In_TANKA", 0, "800");
    type("In_SHCD", 0, "100");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_SHNAME", 0), "鉢物");
    EXPECT_EQ(lines().at(0).TANKA, 800);
    EXPECT_EQ(text("In_TANKA", 0), "800");
    EXPECT_EQ(text("In_KIN", 0), "800");
}

// An unknown code on an empty row makes no line but stays on screen. On an existing line it
// replaces only SHCD, and emptying it clears only SHCD, leaving name, price and the 3000 amount.
TEST_F(Goods_Lines, AnUnknownCodeNeverCreatesALine) {
    type("In_SHCD", 1, "77");
    press(Qt::Key_Tab);
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(text("In_SHCD", 1), "77") << "kept on the screen";

    enter_field("In_SHCD", 0, "12");
    type("In_SHCD", 0, "77");
    press(Qt::Key_Tab);
    EXPECT_EQ(lines().at(0).SHCD, "77");
    EXPECT_EQ(lines().at(0).SHNAME, "花束Ａ") << "name and price stay";
    EXPECT_EQ(lines().at(0).TANKA, 3000);

    type("In_SHCD", 0, "");
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    EXPECT_EQ(lines().at(0).SHCD, "");
    EXPECT_EQ(lines().at(0).SHNAME, "花束Ａ") << "emptying the code clears only the code";
    EXPECT_EQ(lines().at(0).KIN, 3000);
}

// Emptying the unit while the field is focused shrinks it to width 0, and the name label then
// moves left and widens. The twip values are the ones the form lays out.
TEST_F(Goods_Lines, UnitsAndPrices) {
    enter_field("In_SHCD", 0, "12");
    focus("In_TANI", 0);
    EXPECT_EQ(pf::geometry_twips(control("In_TANI", 0)).width, 285) << "wide while focused";
    EXPECT_EQ(pf::geometry_twips(control("L_TANI", 0)).left, 6990);
    press(Qt::Key_Delete);
    press(Qt::Key_Tab);
    EXPECT_EQ(pf::geometry_twips(control("In_TANI", 0)).width, 0);
    EXPECT_EQ(pf::geometry_twips(control("L_TANI", 0)).left, 6720);
    EXPECT_EQ(pf::geometry_twips(control("L_TANI", 0)).width, 1155);
    EXPECT_EQ(lines().at(0).TANI, "0") << "a blank unit is unit 0";
    EXPECT_EQ(lines().at(0).TANINM, "");
    EXPECT_EQ(text("L_TANI", 0), "");

    // A typed "05" is stored as unit "5", whose name is 本.
    type("In_TANI", 0, "05");
    press(Qt::Key_Tab);
    EXPECT_EQ(lines().at(0).TANI, "5") << "leading zeros dropped";
    EXPECT_EQ(text("L_TANI", 0), "本");

    // The price shows ungrouped while focused and grouped after Tab. Typed "2,500" is read as
    // 2500, and 0 shows as an empty field.
    focus("In_TANKA", 0);
    EXPECT_EQ(text("In_TANKA", 0), "3000") << "plain while focused";
    platform::forms::simulate::type_text(nullptr, "1500");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_TANKA", 0), "1,500");
    EXPECT_EQ(lines().at(0).TANKA, 1500);

    // Typed with a separator, the price is what the field shows.
    type("In_TANKA", 0, "2,500");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_TANKA", 0), "2,500");
    EXPECT_EQ(lines().at(0).TANKA, 2500);
    EXPECT_EQ(text("In_KIN", 0), "2,500");

    type("In_TANKA", 0, "0");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_TANKA", 0), "") << "0 shows empty";
}

// Code 5 carries class 0, and typing a quantity afterwards does not replace it with the initial
// class. Three of it come to 900.
TEST_F(Goods_Lines, AQuantityKeepsAClassAlreadyThere) {
    enter_field("In_SHCD", 0, "5");  // class 0
    enter_field("In_SU", 0, "3");
    EXPECT_EQ(text("In_KZKBN", 0), "0");
    EXPECT_EQ(lines().at(0).KZKBNNM, "内税");
    EXPECT_EQ(text("In_KIN", 0), "900");
}

// The initial class is set on the global System_Rec rather than in the data, to a class with no
// name.
class Unknown_Initial_Class : public Goods_Lines {
protected:
    void Seed(platform::db::Database&) override { orvane::System_Rec.INITKZKBN = 7; }
};

// The first line made by typing a quantity takes the initial class 7, shown and stored with an
// empty class name.
TEST_F(Unknown_Initial_Class, GivesLinesAnEmptyClassName) {
    enter_field("In_SU", 0, "2");
    EXPECT_EQ(text("In_KZKBN", 0), "7");
    EXPECT_EQ(text("L_KZKBN", 0), "");
    EXPECT_EQ(lines().at(0).KZKBN, "7");
    EXPECT_EQ(lines().at(0).KZKBNNM, "");
}

// A click on a name label moves the focus to the code field on the same row.
TEST_F(Goods_Lines, AClickOnANameLabelFocusesItsCode) {
    pf::simulate::mouse_click(control("L_KZKBN", 2));
    settle();
    EXPECT_EQ(focused(), "In_KZKBN(2)");
    pf::simulate::mouse_click(control("L_TANI", 4));
    settle();
    EXPECT_EQ(focused(), "In_TANI(4)");
}

TEST_F(Goods_Lines, ANewPageJumpsToFiveEmptyLines) {
    for (int n = 0; n < 3; ++n) type_line(n, n);
    pf::simulate::mouse_click(control("Sins"));
    settle();
    EXPECT_EQ(scroll()->value(), 5);
    EXPECT_EQ(scroll()->maximum(), 5);
    ASSERT_EQ(lines().size(), 10u);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(text("L_Seq", j), std::to_string(6 + j));
        EXPECT_EQ(text("In_SHNAME", j), "");
    }
    EXPECT_EQ(lines()[3], orvane::Meisai_Rec{});
    EXPECT_EQ(lines()[4], orvane::Meisai_Rec{});
    EXPECT_EQ(focused(), "In_SHCD(0)");
}

// Tops 3 and 1 are less than a page, so the rows mix lines from both pages. Each must still show
// its own line.
TEST_F(Goods_Lines, ScrollingKeepsEachLinesOwnValues) {
    for (int n = 0; n < 5; ++n) type_line(n, n);
    pf::simulate::mouse_click(control("Sins"));
    settle();
    for (int j = 0; j < 3; ++j) type_line(j, 5 + j);
    ASSERT_EQ(lines().size(), 10u);

    for (int value : {0, 3, 5, 1, 0}) {
        scroll()->setValue(value);
        settle();
        SCOPED_TRACE("top " + std::to_string(value));
        rows_show_lines();
    }
    // A change on the first page, then back to the second.
    scroll()->setValue(0);
    enter_field("In_SU", 2, "9");
    scroll()->setValue(5);
    settle();
    EXPECT_EQ(text("In_SHNAME", 0), "品6");
    scroll()->setValue(0);
    settle();
    EXPECT_EQ(text("In_SU", 2), "9");
    EXPECT_EQ(lines()[2].SU, 9);
    EXPECT_EQ(lines()[2].KIN, 9 * 300);
    EXPECT_EQ(lines()[7].SHNAME, "品8");
}

TEST_F(Goods_Lines, DeletingALineOnTheLastPage) {
    for (int n = 0; n < 5; ++n) type_line(n, n);
    pf::simulate::mouse_click(control("Sins"));
    settle();
    for (int j = 0; j < 3; ++j) type_line(j, 5 + j);
    // Down to eight lines with the view on the last page: the two empty
    // lines go, each from the last row.
    pf::simulate::mouse_click(control("Sclr_S", 4));
    settle();
    pf::simulate::mouse_click(control("Sclr_S", 4));
    settle();
    ASSERT_EQ(lines().size(), 8u);
    ASSERT_EQ(scroll()->value(), 3);
    ASSERT_EQ(scroll()->maximum(), 3);
    rows_show_lines();

    // At top 3, row 0 shows index 3. Deleting it leaves 7 lines, moves the top and maximum to 2
    // and returns the focus to row 0's code.
    pf::simulate::mouse_click(control("Sclr_S", 0));  // line 4
    settle();
    EXPECT_EQ(lines().size(), 7u);
    EXPECT_EQ(scroll()->value(), 2);
    EXPECT_EQ(scroll()->maximum(), 2);
    EXPECT_EQ(lines()[3].SHNAME, "品5") << "the following lines moved up";
    rows_show_lines();
    EXPECT_EQ(focused(), "In_SHCD(0)");
    // Recalculated over the lines left: n times 100n for n = 1, 2, 3, 5 to 8.
    EXPECT_EQ(text("In_SHOKEI"), "18,800");
}

// Row 3 is past the single line, so its delete does nothing. Deleting the only line leaves one
// empty record, not none, and clears the total.
TEST_F(Goods_Lines, DeletingTheOnlyLineOrPastTheLastLine) {
    type_line(0, 0);
    pf::simulate::mouse_click(control("Sclr_S", 3));
    settle();
    EXPECT_EQ(lines().size(), 1u) << "past the last line nothing is deleted";
    EXPECT_EQ(lines()[0].SHNAME, "品1");
    pf::simulate::mouse_click(control("Sclr_S", 0));
    settle();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], orvane::Meisai_Rec{});
    EXPECT_EQ(text("In_SHNAME", 0), "");
    EXPECT_EQ(text("L_Seq", 1), "2") << "rows past the last line numbered on";
    EXPECT_EQ(text("In_TOTAL"), "");
}

// Clearing resets the lines to one empty record and the scroll bar to 0 and 0, renumbers rows 1 to
// 5, and empties the labels, the subtotal and the total.
TEST_F(Goods_Lines, ClearingAllLinesDoesNotRecalculate) {
    type_line(0, 0);
    type_line(1, 1);
    pf::simulate::mouse_click(control("Sins"));
    settle();
    pf::simulate::mouse_click(control("Sclr"));
    settle();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], orvane::Meisai_Rec{});
    EXPECT_EQ(scroll()->value(), 0);
    EXPECT_EQ(scroll()->maximum(), 0);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(text("L_Seq", j), std::to_string(j + 1));
        EXPECT_EQ(text("In_SHNAME", j), "");
        EXPECT_EQ(text("L_KZKBN", j), "");
    }
    EXPECT_EQ(text("In_SHOKEI"), "");
    EXPECT_EQ(text("In_TOTAL"), "");
    EXPECT_EQ(focused(), "In_SHCD(0)");
}

// A row that cannot be emptied (here a watcher of its name field fails)
// is left as it is and written to the log; the other rows, the totals, the
// lines and the scroll bar are cleared all the same.
TEST_F(Goods_Lines, ClearingAllLinesGoesOnPastARowThatFails) {
    for (int n = 0; n < 5; ++n) type_line(n, n);
    pf::simulate::mouse_click(control("Sins"));
    settle();
    type_line(0, 5);
    type_line(2, 7);
    ASSERT_EQ(scroll()->value(), 5);
    ASSERT_NE(text("In_TOTAL"), "");
    // The log is opened in the test folder before the click. The throwing handler is removed
    // before the checks, and the log is read before it is closed.
    ASSERT_TRUE(platform::log::open(dir.path() / "Orvane.log"));
    auto* failing = slip->control_as<orvane::InText>("In_SHNAME(2)");
    ASSERT_NE(failing, nullptr);
    QObject::connect(failing, &orvane::InText::Change, failing, [] { throw std::runtime_error("row 2 is gone"); });

    pf::simulate::mouse_click(control("Sclr"));
    settle();
    QObject::disconnect(failing, &orvane::InText::Change, failing, nullptr);
    const std::string log = testsupport::read_file(dir.path() / "Orvane.log");
    platform::log::close();

    // The log entry names the Sclr control with the thrown message.
    EXPECT_NE(log.find("(Sclr): row 2 is gone"), std::string::npos) << log;
    for (int j : {0, 1, 3, 4}) EXPECT_EQ(text("In_SHNAME", j), "") << "row " << j;
    for (const char* total : {"In_SHOKEI", "In_TAX", "In_TOTAL"}) EXPECT_EQ(text(total), "") << total;
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(scroll()->value(), 0);
    EXPECT_EQ(scroll()->maximum(), 0);
    EXPECT_EQ(focused(), "In_SHCD(0)");
}

TEST_F(Goods_Lines, TheHeaderGoodsNameGoesIntoTheFirstVisibleLine) {
    enter_field("In_HINMEI", -1, "特選アレンジ");
    EXPECT_EQ(text("In_SHNAME", 0), "特選アレンジ");
    EXPECT_EQ(lines().at(0).SHNAME, "特選アレンジ");
}

}  // namespace
