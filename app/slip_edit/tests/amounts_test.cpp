// The correction screen's amounts and terms on an opened slip: line
// amounts, tax and totals with the shop's 5 percent truncated, a typed total
// taken over by the first line, the relay detail, the collection method's
// change and the goods name.

#include <QLabel>
#include <QScrollBar>

#include "app/core/records/customer_records.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/application.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;

struct Expect {
    const char* name;
    int index;
    const char* text;
};

class Amounts_Test : public Slip_Edit {
protected:
    B_Slip_Ment* Open_Own_Shop(int lines = 1) { return Open(Store(Own_Shop_Slip(), Lines(lines))); }
    void Expect_Texts(std::initializer_list<Expect> expected) {
        for (const Expect& e : expected) EXPECT_EQ(text(e.name, e.index), e.text) << e.name << "(" << e.index << ")";
    }
    // The first line: quantity, unit price and tax class.
    void First_Line(std::int64_t su, Currency tanka, const char* kzkbn) {
        Meisai_Rec& m = screen()->Meisai_Lines().front();
        m.SU = su;
        m.TANKA = tanka;
        m.KZKBN = kzkbn;
    }
};

TEST_F(Amounts_Test, TaxAddedAndTaxInsideOfALine) {
    ASSERT_NE(Open_Own_Shop(), nullptr);
    struct Case {
        const char* kzkbn;
        const char *kin, *tax, *total, *shokei;
    };
    const Case cases[] = {{"2", "3,000", "150", "3,150", "3,000"},
                          {"0", "3,000", "142", "3,000", "2,858"},
                          {"", "3,000", "142", "3,000", "2,858"},  // a blank class is tax inside
                          {"1", "3,000", "", "3,000", "3,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kzkbn);
        First_Line(2, 1500, c.kzkbn);
        screen()->Total_Calc(-1);
        Expect_Texts(
            {{"In_KIN", 0, c.kin}, {"In_TAX", -1, c.tax}, {"In_TOTAL", -1, c.total}, {"In_SHOKEI", -1, c.shokei}});
    }
    // Without lines every total is empty.
    screen()->Meisai_Lines() = Meisai_Array(1);
    screen()->Total_Calc(-1);
    Expect_Texts({{"In_TAX", -1, ""}, {"In_TOTAL", -1, ""}, {"In_SHOKEI", -1, ""}});
}

// A credit customer taxed by invoice (tax method 1): the line totals still
// show the tax inside class-0 lines, while a typed total shows no tax at
// all. The two calculations differ on purpose.
TEST_F(Amounts_Test, TypedTotalOfACreditCustomerTaxedByInvoiceCarriesNoTax) {
    ASSERT_NE(Open_Own_Shop(), nullptr);
    set("In_KSHOHO", "1");  // no customer code: the terms stay as typed
    set("In_KZHOHO", "1");
    First_Line(2, 1500, "0");
    screen()->Total_Calc(-1);
    Expect_Texts({{"In_TAX", -1, "142"}, {"In_SHOKEI", -1, "2,858"}, {"In_TOTAL", -1, "3,000"}});
    set("In_TOTAL", "3,000");
    screen()->Total_Reverse_Calc();
    Expect_Texts({{"In_TAX", -1, ""}, {"In_SHOKEI", -1, "3,000"}});
    // Class 2 adds no tax for this customer either way.
    First_Line(2, 1500, "2");
    screen()->Total_Calc(-1);
    Expect_Texts({{"In_TAX", -1, ""}, {"In_TOTAL", -1, "3,000"}});
}

TEST_F(Amounts_Test, OneRowRecomputesOnlyItsLine) {
    ASSERT_NE(Open_Own_Shop(2), nullptr);
    Meisai_Array& lines = screen()->Meisai_Lines();
    lines[0].SU = 5;
    lines[1].SU = 3;
    screen()->Total_Calc(1);
    EXPECT_EQ(lines[0].KIN, 100);
    EXPECT_EQ(lines[1].KIN, 600);
    Expect_Texts({{"In_KIN", 0, "100"}, {"In_KIN", 1, "600"}, {"In_TOTAL", -1, "735"}});
}

TEST_F(Amounts_Test, TypedTotalSplitsOverTheFirstLine) {
    ASSERT_NE(Open_Own_Shop(3), nullptr);
    struct Case {
        const char* typed;
        const char* first_class;
        std::int64_t su;
        Currency tanka;
        const char* tax;
    };
    // The other two lines: 200 and 300 of class 2 (tax 10 and 15), 525 with it.
    const Case cases[] = {
        {"6,525", "1", 3, 2000, "25"},   // 6,000 splits evenly over 3
        {"6,526", "1", 1, 6001, "25"},   // 6,001 does not: quantity 1
        {"6,525", "0", 3, 2000, "310"},  // 25 + the tax inside 6,000
        {"6,825", "2", 3, 2000, "325"},  // 6,300 gross, 6,000 net, 300 added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        First_Line(3, 0, c.first_class);
        set("In_TOTAL", c.typed);
        screen()->Total_Reverse_Calc();
        const Meisai_Rec& first = screen()->Meisai_Lines().front();
        EXPECT_EQ(first.SU, c.su);
        EXPECT_EQ(first.TANKA, c.tanka);
        EXPECT_EQ(first.KIN, c.su * c.tanka);
        EXPECT_EQ(text("In_TANKA", 0), Kingaku_Format(c.tanka));
        EXPECT_EQ(text("In_SU", 0), std::to_string(c.su));
        EXPECT_EQ(text("In_TAX"), c.tax);
        EXPECT_EQ(text("In_TOTAL"), c.typed);  // left for its field to format
    }
}

TEST_F(Amounts_Test, ScrolledRowsNeitherShowTheFirstLineNorTakeTheGoodsName) {
    ASSERT_NE(Open_Own_Shop(7), nullptr);
    auto* scroll = qobject_cast<QScrollBar*>(control("VScroll"));
    scroll->setValue(2);
    EXPECT_EQ(text("In_SHNAME", 0), "品3");
    set("In_TOTAL", "9,999");
    screen()->Total_Reverse_Calc();
    EXPECT_NE(screen()->Meisai_Lines().front().TANKA, 100);
    EXPECT_EQ(text("In_TANKA", 0), "300");  // row 0 shows line 3, untouched

    // The goods name is line 1's, wherever the rows stand.
    qobject_cast<QLabel*>(control("L_HINSHU"))->setText(QStringLiteral("花束"));
    qobject_cast<QLabel*>(control("L_YOTO"))->setText(QStringLiteral("お祝い"));
    screen()->Hinmei_Set();
    EXPECT_EQ(text("In_HINMEI"), "お祝い花束");
    EXPECT_EQ(screen()->Meisai_Lines()[0].SHNAME, "お祝い花束");
    EXPECT_EQ(screen()->Meisai_Lines()[2].SHNAME, "品3");
    EXPECT_EQ(text("In_SHNAME", 0), "品3");

    // Typed into the goods name and left: the same.
    control("In_HINMEI")->setFocus();
    settle();
    set("In_HINMEI", " 手書きの品名 ");
    control("In_HTTIME")->setFocus();
    settle();
    EXPECT_EQ(screen()->Meisai_Lines()[0].SHNAME, "手書きの品名");
    EXPECT_EQ(screen()->Meisai_Lines()[2].SHNAME, "品3");

    // Back at the top, row 0 shows it as well; equal names give one.
    scroll->setValue(0);
    qobject_cast<QLabel*>(control("L_YOTO"))->setText(QStringLiteral("花束"));
    screen()->Hinmei_Set();
    EXPECT_EQ(text("In_HINMEI"), "花束");
    EXPECT_EQ(text("In_SHNAME", 0), "花束");
}

TEST_F(Amounts_Test, RelayDetailForwardAndBack) {
    ASSERT_NE(Open(Store(Relay_Slip(1))), nullptr);
    set("In_JSU", "");
    set("In_JTANKA", "10,500");
    set("In_JTESU", "525");
    set("In_JSHOKEIHI", "300");
    EXPECT_TRUE(screen()->JTotal_Calc(false));
    Expect_Texts({{"In_JTOTAL", -1, "11,325"}, {"In_JTAX", -1, "525"}, {"In_JSU", -1, "1"}});
    // Back from a total smaller than fee and expenses: nothing refuses it.
    set("In_JTOTAL", "500");
    EXPECT_TRUE(screen()->JTotal_Calc(true));
    Expect_Texts({{"In_JTANKA", -1, "-325"}, {"In_JTOTAL", -1, "500"}, {"In_JSHOKEIHI", -1, "300"}});
    // A credit customer taxed by invoice pays no tax on relay orders.
    set("In_KSHOHO", "1");
    set("In_KZHOHO", "2");
    screen()->Kingaku_Calc();
    EXPECT_EQ(text("In_JTAX"), "");
}

struct Terms_Case {
    const char* what;
    const char* cncd;
    const char* kshoho;
    const char *l_kshoho, *skhoho, *l_skhoho, *kzhoho, *sime, *l_sime;
    bool shown, typed, method_enabled;
};

TEST_F(Amounts_Test, CollectionMethodChangeSetsTheTerms) {
    const Terms_Case cases[] = {
        {"credit to cash", "1", "0", "現金", "0", "繰越請求", "0", "0", "なし", false, false, true},
        {"cash to credit with a customer", "1", "1", "売掛", "1", "単発請求", "1", "20", "20日", true, false, true},
        {"credit without customer keeps the terms", "", "1", "売掛", "5", "x", "5", "5", "x", true, true, true},
        {"credit with an unknown customer", "55", "1", "売掛", "5", "x", "5", "5", "x", true, false, true},
        {"another method", "", "2", "", "0", "繰越請求", "0", "0", "なし", true, true, true},
        {"blank is cash", "", "", "", "0", "繰越請求", "0", "0", "なし", false, false, true},
        {"a cash customer's own method", "2", "1", "現金", "0", "繰越請求", "0", "0", "なし", true, false, true},
        {"a cash customer stays cash", "2", "0", "現金", "0", "繰越請求", "0", "0", "なし", false, false, false},
    };
    ASSERT_NE(Open_Own_Shop(), nullptr);
    for (const Terms_Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("In_KSHOHO", "9");  // from a method none of the cases uses
        set("In_CNCD", c.cncd);
        for (const char* code : {"In_SKHOHO", "In_KZHOHO", "In_SIME"}) set(code, "5");
        for (const char* label : {"L_SKHOHO", "L_SIME"}) qobject_cast<QLabel*>(control(label))->setText("x");
        set("In_KSHOHO", c.kshoho);
        Expect_Texts({{"L_KSHOHO", -1, c.l_kshoho},
                      {"In_SKHOHO", -1, c.skhoho},
                      {"L_SKHOHO", -1, c.l_skhoho},
                      {"In_KZHOHO", -1, c.kzhoho},
                      {"In_SIME", -1, c.sime},
                      {"L_SIME", -1, c.l_sime}});
        EXPECT_EQ(visible("In_SKHOHO"), c.shown);
        EXPECT_EQ(visible("C_SIME"), c.shown);
        EXPECT_FALSE(visible("In_KZHOHO"));
        if (c.shown) {
            EXPECT_EQ(control("In_SKHOHO")->isEnabled(), c.typed);
        }
        EXPECT_EQ(control("In_KSHOHO")->isEnabled(), c.method_enabled);
    }
}

}  // namespace
