// Amounts, tax and totals on the screen as the user types them, with the
// shop at 5 percent truncated: the line figures, a typed total pushed back
// into the first line, the credit terms, the relay amounts and the slip's
// goods name made from the goods kind and the usage.
#include "slip_fixture.h"

#include <QLabel>
#include <QLineEdit>

#include "app/core/accounting/money_range.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"

namespace {

namespace pf = platform::forms;

class Slip_Amounts : public slip_fixture::Slip_Screen {
protected:
    // One goods line: quantity, price and tax class typed into row 0.
    void one_line(const char* su, const char* tanka, const char* tax_class) {
        enter_field("In_SU", 0, su);
        if (*tanka) enter_field("In_TANKA", 0, tanka);
        enter_field("In_KZKBN", 0, tax_class);
    }
    void totals_are(const char* shokei, const char* tax, const char* total) {
        EXPECT_EQ(text("In_SHOKEI"), shokei);
        EXPECT_EQ(text("In_TAX"), tax);
        EXPECT_EQ(text("In_TOTAL"), total);
    }
    // Each error balloon is answered, its message kept in `balloons`.
    void keep_balloons(pf::DialogScript& script, int count) {
        for (int i = 0; i < count; ++i)
            script.act([this](QWidget& dialog) {
                balloons.push_back(pf::control_text(pf::find_control(&dialog, "lblMessageCaption")));
                pf::click_control(dialog, "cmdButtons");
            });
    }
    std::vector<std::string> balloons;
};

TEST_F(Slip_Amounts, ThreeAtOneThousandWithTaxAddedOnTop) {
    one_line("3", "1000", "2");
    EXPECT_EQ(text("In_KIN", 0), "3,000");
    EXPECT_EQ(text("L_KZKBN", 0), "外税");
    totals_are("3,000", "150", "3,150");
    EXPECT_EQ(lines().at(0).KIN, 3000);
    EXPECT_EQ(lines().at(0).SU, 3);
    EXPECT_EQ(lines().at(0).TANKA, 1000);
    EXPECT_EQ(lines().at(0).KZKBN, "2");
}

TEST_F(Slip_Amounts, TheSameLineWithTheTaxIncluded) {
    one_line("3", "1000", "0");
    EXPECT_EQ(text("L_KZKBN", 0), "内税");
    totals_are("2,858", "142", "3,000");
}

TEST_F(Slip_Amounts, AnUntaxedClassCountsWithoutTax) {
    one_line("2", "700", "1");
    totals_are("1,400", "", "1,400");
}

TEST_F(Slip_Amounts, QuantityAndPriceFillTheDefaultTaxClass) {
    enter_field("In_SU", 0, "3");
    EXPECT_EQ(text("In_KZKBN", 0), "2") << "the settings' initial tax class";
    EXPECT_EQ(text("L_KZKBN", 0), "外税");
    EXPECT_EQ(lines().at(0).KZKBNNM, "外税");
    enter_field("In_TANKA", 0, "1000");
    totals_are("3,000", "150", "3,150");
}

TEST_F(Slip_Amounts, ATypedTotalIsPushedBackIntoTheFirstLine) {
    one_line("2", "", "0");
    enter_field("In_TOTAL", -1, "5000");
    EXPECT_EQ(text("In_SU", 0), "2");
    EXPECT_EQ(text("In_TANKA", 0), "2,500");
    EXPECT_EQ(text("In_KIN", 0), "5,000");
    EXPECT_EQ(text("In_TOTAL"), "5,000") << "formatted when left";
    EXPECT_EQ(text("In_TAX"), "238");
    EXPECT_EQ(text("In_SHOKEI"), "4,762");
    EXPECT_EQ(lines().at(0).TANKA, 2500);
    EXPECT_EQ(lines().at(0).KIN, 5000);

    enter_field("In_TOTAL", -1, "5001");
    EXPECT_EQ(text("In_SU", 0), "1") << "5,001 does not divide by 2";
    EXPECT_EQ(text("In_TANKA", 0), "5,001");
    EXPECT_EQ(lines().at(0).SU, 1);
    EXPECT_EQ(text("In_TAX"), "238");
}

// Money is held to 32 bits. A typed amount beyond that, or a change that
// would take a line amount or the slip's total beyond it, is refused with a
// message: the lines and the totals stay as they were, and the field gets
// the focus back for another amount.
TEST_F(Slip_Amounts, AmountsBeyondTheMoneyRangeAreRefused) {
    one_line("1", "1000", "2");
    totals_are("1,000", "50", "1,050");
    const orvane::Meisai_Array kept = lines();
    struct Step {
        const char* what;
        const char* field;
        int index;
        const char* keys;
    };
    const Step steps[] = {
        // 99,999,999,999 in an 11-character box: only "999,999,999" would show.
        {"unit price of 11 digits", "In_TANKA", 0, "99999999999"},
        {"unit price just beyond", "In_TANKA", 0, "2147483648"},
        {"a typed total", "In_TOTAL", -1, "3000000000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pf::DialogScript script;
        keep_balloons(script, 1);
        balloons.clear();
        enter_field(step.field, step.index, step.keys);
        settle();
        EXPECT_EQ(balloons, std::vector<std::string>{orvane::Money_Range_Message});
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(lines(), kept);
        EXPECT_EQ(focused(), std::string(step.field) + (step.index < 0 ? "" : "(0)"));
        focus("In_HINMEI");
        EXPECT_EQ(text("In_TANKA", 0), "1,000");
        totals_are("1,000", "50", "1,050");
    }

    // A price within the range passes; quantity, tax class and another line
    // would take the amount or the total past it: refused.
    {
        pf::DialogScript none;  // a balloon here fails the test instead of waiting
        enter_field("In_KZKBN", 0, "1");
        enter_field("In_TANKA", 0, "2100000000");
        EXPECT_TRUE(none.shown().empty());
    }
    totals_are("2,100,000,000", "", "2,100,000,000");
    const orvane::Meisai_Array large = lines();
    const Step too_far[] = {
        {"quantity 2: an amount of 4,200,000,000", "In_SU", 0, "2"},
        {"tax added on top", "In_KZKBN", 0, "2"},
        {"a second line past the total", "In_TANKA", 1, "200000000"},
    };
    for (const Step& step : too_far) {
        SCOPED_TRACE(step.what);
        pf::DialogScript script;
        keep_balloons(script, 1);
        balloons.clear();
        enter_field(step.field, step.index, step.keys);
        settle();
        EXPECT_EQ(balloons.size(), 1u);
        EXPECT_EQ(script.unanswered(), 0u);
        focus("In_HINMEI");
        EXPECT_EQ(lines(), large);
        EXPECT_EQ(text("In_SU", 0), "1");
        EXPECT_EQ(text("In_KZKBN", 0), "1");
        EXPECT_EQ(text("In_TANKA", 1), "");
        EXPECT_EQ(text("In_KIN", 1), "");
        totals_are("2,100,000,000", "", "2,100,000,000");
    }
}

// An amount field shows an amount whole, or, when the field is too narrow
// for it, from its first character with the cut mark: never its trailing
// digits alone. Each detail frame is looked at while it is shown.
TEST_F(Slip_Amounts, AmountsShowWholeOrFromTheirBeginning) {
    const std::pair<const char*, int> own_shop[] = {
        {"In_TANKA", 0}, {"In_KIN", 0}, {"In_SHOKEI", -1}, {"In_TAX", -1}, {"In_TOTAL", -1}};
    const std::pair<const char*, int> relay[] = {
        {"In_JKIN", -1}, {"In_JTESU", -1}, {"In_JSHOKEIHI", -1}, {"In_JTAX", -1}, {"In_JTOTAL", -1}};
    auto look_at = [this](const auto& fields) {
        for (const auto& [name, index] : fields) {
            for (const char* amount : {"12,345", "2,147,483,647", "-2,147,483,647", "-99,999,999,999"}) {
                SCOPED_TRACE(std::string(name) + " " + amount);
                orvane::In_Numeric* field = numeric(name, index);
                pf::set_control_text(field, amount);
                auto* box = static_cast<QLineEdit*>(field->Input_Area());
                box->grab();
                const int first_shown = box->cursorPositionAt(QPoint(0, box->height() / 2));
                const bool marked = field->findChild<QLabel*>(QStringLiteral("Cut_Mark"))->isVisible();
                EXPECT_EQ(first_shown, 0);
                EXPECT_EQ(marked, field->Text_Cut());
                if (std::string(amount) == "12,345") {
                    EXPECT_FALSE(marked);
                }
                if (std::string(amount) == "-99,999,999,999") {
                    EXPECT_TRUE(marked);
                }
            }
        }
    };
    look_at(own_shop);
    enter_field("In_DENKBN", -1, "1");
    ASSERT_TRUE(control("J_Meisai")->isVisible());
    look_at(relay);
}

TEST_F(Slip_Amounts, ATypedGrossTotalOfAnAddedTaxLine) {
    one_line("1", "", "2");
    enter_field("In_TOTAL", -1, "1050");
    EXPECT_EQ(text("In_TANKA", 0), "1,000");
    EXPECT_EQ(text("In_TAX"), "50");
    EXPECT_EQ(text("In_SHOKEI"), "1,000");
}

TEST_F(Slip_Amounts, ATotalLeftUnchangedIsOnlyReformatted) {
    one_line("3", "1000", "2");
    focus("In_TOTAL");
    EXPECT_EQ(text("In_TOTAL"), "3150") << "plain digits while focused";
    press(Qt::Key_Tab);
    EXPECT_EQ(text("In_TOTAL"), "3,150");
    EXPECT_EQ(lines().at(0).TANKA, 1000) << "no reverse calculation";
    EXPECT_EQ(text("In_TAX"), "150");
}

TEST_F(Slip_Amounts, ACreditOrdererWithTaxMethodOne) {
    one_line("3", "1000", "2");
    enter_field("In_SU", 1, "1");
    enter_field("In_TANKA", 1, "1050");
    enter_field("In_KZKBN", 1, "0");
    totals_are("4,000", "200", "4,200");

    // The tax method has no field of its own to type into on this screen.
    pf::set_control_text(control("In_KZHOHO"), "1");
    enter_field("In_KSHOHO", -1, "1");
    // Class 2 is billed without tax; class 0 still shows the tax it contains.
    totals_are("4,000", "50", "4,050");

    enter_field("In_TOTAL", -1, "4000");
    EXPECT_EQ(text("In_TAX"), "") << "after a typed total no tax at all";
    EXPECT_EQ(text("In_SHOKEI"), "4,000");
    EXPECT_EQ(text("In_TANKA", 0), "2,950") << "4,000 less the other line does not divide by 3";
    EXPECT_EQ(text("In_SU", 0), "1");
}

TEST_F(Slip_Amounts, RelayAmountsFollowTheCollectionMethod) {
    enter_field("In_DENKBN", -1, "1");
    ASSERT_FALSE(control("P_Meisai")->isVisible());
    pf::set_control_text(control("In_JKIN"), "10500");
    pf::set_control_text(control("In_JTESU"), "1050");
    pf::set_control_text(control("In_JSHOKEIHI"), "500");
    enter_field("In_KSHOHO", -1, "0");
    EXPECT_EQ(text("In_JTAX"), "550");
    EXPECT_EQ(text("In_JTOTAL"), "12,050");
    EXPECT_EQ(text("In_JKIN"), "10,500");
    EXPECT_EQ(text("In_JSU"), "1") << "an empty quantity becomes 1";
    EXPECT_EQ(text("In_JSHOKEI"), "") << "never filled";

    pf::set_control_text(control("In_KZHOHO"), "2");
    enter_field("In_KSHOHO", -1, "1");
    EXPECT_EQ(text("In_JTAX"), "") << "credit with tax method 2: no tax";
}

TEST_F(Slip_Amounts, TheGoodsNameIsTheUsageFollowedByTheKind) {
    enter_field("In_HINSHU", -1, "2");
    EXPECT_EQ(text("L_HINSHU"), "花束");
    EXPECT_EQ(text("In_HINMEI"), "花束");
    enter_field("In_YOTO", -1, "1");
    EXPECT_EQ(text("L_YOTO"), "お誕生日");
    EXPECT_EQ(text("In_HINMEI"), "お誕生日花束");
    EXPECT_EQ(text("In_SHNAME", 0), "お誕生日花束") << "an own-shop slip names its first line";
    EXPECT_EQ(lines().at(0).SHNAME, "お誕生日花束");

    // Left with Tab: Enter would take the highlighted 99, the first code
    // beginning with the 9 typed first.
    type("In_HINSHU", "98");
    press(Qt::Key_Tab);
    EXPECT_EQ(text("L_HINSHU"), "") << "not in the master";
    EXPECT_EQ(text("In_HINMEI"), "お誕生日");

    enter_field("In_HINSHU", -1, "99");
    enter_field("In_YOTO", -1, "99");
    EXPECT_EQ(text("In_HINMEI"), "その他") << "equal names once";
}

TEST_F(Slip_Amounts, ARelaySlipKeepsItsFirstLineName) {
    enter_field("In_SHNAME", 0, "自分で付けた名前");
    enter_field("In_DENKBN", -1, "1");
    enter_field("In_HINSHU", -1, "2");
    EXPECT_EQ(text("In_HINMEI"), "花束");
    EXPECT_EQ(lines().at(0).SHNAME, "自分で付けた名前");
}

}  // namespace
