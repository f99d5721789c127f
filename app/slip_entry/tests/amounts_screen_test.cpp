// Amounts, tax and totals on the screen as the user types them, with the
// shop at 5 percent truncated: the line figures, a typed total pushed back
// into the first line, the credit terms, the relay amounts and the slip's
// goods name made from the goods kind and the usage.
#include "slip_fixture.h"

#include "platform/forms/control_text.h"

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

TEST_F(Slip_Amounts, ATypedTotalBeyondTwoBillionYen) {
    one_line("2", "", "1");
    enter_field("In_TOTAL", -1, "3000000000");
    EXPECT_EQ(text("In_TANKA", 0), "1,500,000,000");
    EXPECT_EQ(text("In_KIN", 0), "3,000,000,000");
    EXPECT_EQ(lines().at(0).KIN, 3'000'000'000);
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
