// The money of a slip: how a line is taxed, the totals, a typed total
// spread back over the first line, and the relay amounts. The figures of
// the cases are the shop's at 5 percent, truncated; a sweep over rates,
// roundings, classes and quantities is checked against an independent
// implementation in Python's exact fractions.
#include <gtest/gtest.h>

#include <sstream>

#include "app/core/records/system_records.h"
#include "app/slip_entry/line_amounts.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;

// Every test starts from a 5 percent rate and rounding kind 0 in the global System_Rec. The sweep
// at the end changes both, so this reset keeps each later test on the shop's figures.
class Amounts : public ::testing::Test {
protected:
    void SetUp() override {
        System_Rec.Tax = 0.05;
        System_Rec.Taxkbn = 0;
    }
};

// Builds a detail line whose amount KIN is quantity times unit price, e.g. line(3, 1000, "2") has
// KIN 3000 in tax class "2". The typed-total cases pass a unit price of 0, so the first line
// brings no amount of its own and its fit comes only from the typed total.
Meisai_Rec line(std::int64_t su, Currency tanka, std::string kzkbn) {
    Meisai_Rec r;
    r.SU = su;
    r.TANKA = tanka;
    r.KIN = su * tanka;
    r.KZKBN = std::move(kzkbn);
    return r;
}

// Orderer terms as {credit, tax method}. In the cases below, only credit with method 1 drops tax;
// method 2 behaves as cash.
const Tax_Terms Cash{false, 0};
const Tax_Terms Credit_Method1{true, 1};
const Tax_Terms Credit_Method2{true, 2};

TEST_F(Amounts, EachLineIsTaxedByItsClassAndTheOrderersTerms) {
    struct Case {
        Currency amount;
        std::int64_t tax_class;
        Tax_Terms terms;
        Tax_Pass pass;
        Currency tax, total;
    };
    // At 5 percent, tax added on 3000 is 3000*5/100 = 150, so the total is 3150. Tax contained in
    // 3000 is 3000*5/105 = 142.86, truncated to 142, and the total stays 3000. A return of -1000
    // of class 2 gives -50 tax and -1050 in total.
    const Case cases[] = {
        {3000, 2, Cash, Tax_Pass::Line_Totals, 150, 3150},            // added on top
        {3000, 0, Cash, Tax_Pass::Line_Totals, 142, 3000},            // contained
        {3000, 1, Cash, Tax_Pass::Line_Totals, 0, 3000},              // untaxed class
        {3000, 9, Cash, Tax_Pass::Line_Totals, 0, 3000},              // unknown class: untaxed
        {3000, 2, Credit_Method1, Tax_Pass::Line_Totals, 0, 3000},    // billed without tax
        {3000, 0, Credit_Method1, Tax_Pass::Line_Totals, 142, 3000},  // still shows the contained tax
        {3000, 0, Credit_Method1, Tax_Pass::Typed_Total, 0, 3000},    // a typed total shows none
        {3000, 2, Credit_Method2, Tax_Pass::Line_Totals, 150, 3150},  // other methods as cash
        {3000, 2, Cash, Tax_Pass::Typed_Total, 150, 3150},
        {-1000, 2, Cash, Tax_Pass::Line_Totals, -50, -1050},  // a return
    };
    for (const Case& c : cases) {
        const Line_Tax t = Line_Tax_Of(c.amount, c.tax_class, c.terms, c.pass);
        EXPECT_EQ(t.tax, c.tax) << c.amount << " class " << c.tax_class;
        EXPECT_EQ(t.total, c.total) << c.amount << " class " << c.tax_class;
    }
}

TEST_F(Amounts, TheTotalsAddEveryLine) {
    // The trailing empty Meisai_Rec adds nothing. The expected sums come from the other three
    // lines alone: 3000 of class 2 (150 added), 3000 of class 0 (142 contained, total unchanged)
    // and 1000 of class 1 (untaxed).
    const Meisai_Array lines = {line(3, 1000, "2"), line(1, 3000, "0"), line(2, 500, "1"), Meisai_Rec{}};
    const Slip_Totals sum = Lines_Total(lines, Cash);
    EXPECT_EQ(sum.tax, 150 + 142);
    EXPECT_EQ(sum.total, 3150 + 3000 + 1000);
}

TEST_F(Amounts, ATypedTotalIsSpreadOverTheFirstLine) {
    struct Case {
        const char* what;
        Meisai_Array lines;
        Currency typed;
        Tax_Terms terms;
        std::int64_t su;
        Currency tanka, tax;
    };
    // Traced at 5 percent: 5000 over quantity 2 divides into 2500, with contained tax 5000*5/105 =
    // 238. 5001 does not divide, so the fit falls back to quantity 1 at 5001. 1050 on an added-tax
    // line nets to 1050*100/105 = 1000 with 50 tax. With a second line of 1000 plus 50, 3950
    // remains for the first line, which holds 188 contained tax, 238 in all. 9,000,000,000 over 3
    // gives 3,000,000,000. With only untaxed lines, 1000 - 3000 becomes a unit price of -2000 and
    // is not clamped.
    const Case cases[] = {
        {"divides evenly", {line(2, 0, "0")}, 5000, Cash, 2, 2500, 238},
        {"does not divide", {line(2, 0, "0")}, 5001, Cash, 1, 5001, 238},
        {"gross of an added-tax line", {line(1, 0, "2")}, 1050, Cash, 1, 1000, 50},
        {"quantity 0 counts as 1", {line(0, 0, "0")}, 1000, Cash, 1, 1000, 47},
        {"untaxed class", {line(4, 0, "1")}, 1000, Cash, 4, 250, 0},
        {"credit, tax method 1", {line(2, 0, "0"), line(1, 1000, "2")}, 5000, Credit_Method1, 2, 2000, 0},
        {"other lines first", {line(1, 0, "0"), line(1, 1000, "2")}, 5000, Cash, 1, 3950, 50 + 188},
        {"rest below zero", {line(1, 0, "1"), line(1, 3000, "1")}, 1000, Cash, 1, -2000, 0},
        {"beyond 32 bits", {line(3, 0, "0")}, 9'000'000'000, Cash, 3, 3'000'000'000, 428'571'428},
    };
    for (const Case& c : cases) {
        const Typed_Total_Fit fit = Total_Reverse(c.lines, c.typed, c.terms);
        EXPECT_EQ(fit.su, c.su) << c.what;
        EXPECT_EQ(fit.tanka, c.tanka) << c.what;
        EXPECT_EQ(fit.tax, c.tax) << c.what;
    }
}

TEST_F(Amounts, RelayAmountsIncludeTheirTax) {
    Relay_Amounts in;
    in.goods = 10500;
    in.fee = 1050;
    in.expenses = 500;
    // Forward, the tax is the tax contained in goods and fee, 10500*5/105 = 500 and 1050*5/105 =
    // 50, with none on the expenses. The total is the plain sum 10500 + 1050 + 500 = 12050.
    const Relay_Amounts forward = Relay_Calc(in, true, false);
    EXPECT_EQ(forward.tax, 500 + 50);
    EXPECT_EQ(forward.total, 12050);
    EXPECT_EQ(forward.quantity, 1) << "an empty quantity becomes 1";

    Relay_Amounts typed;
    typed.quantity = 3;
    typed.fee = 1050;
    typed.expenses = 500;
    typed.total = 12050;
    // Backward from a typed total, the goods are what remains after fee and expenses: 12050 - 1050
    // - 500 = 10500. A quantity already given, here 3, is kept.
    const Relay_Amounts back = Relay_Calc(typed, true, true);
    EXPECT_EQ(back.goods, 10500);
    EXPECT_EQ(back.tax, 550);
    EXPECT_EQ(back.total, 12050);
    EXPECT_EQ(back.quantity, 3);

    // With the taxable flag false no tax is computed. Of the four Relay_Taxable pairs, only those
    // with a 0 argument give true.
    EXPECT_EQ(Relay_Calc(in, false, false).tax, 0);
    EXPECT_TRUE(Relay_Taxable(0, 2));
    EXPECT_TRUE(Relay_Taxable(1, 0));
    EXPECT_FALSE(Relay_Taxable(1, 2));
    EXPECT_FALSE(Relay_Taxable(1, 1));
}

// The reverse calculation over rates, roundings, classes, quantities and
// totals, with a second line taken out first, against Python's fractions.
TEST_F(Amounts, ATypedTotalAgreesWithExactFractionsEverywhere) {
    // The script reads one case per line and prints quantity, unit price and the tax of both
    // lines. tax() forms the exact fraction for mode 0 (tax on a net), mode 1 (the net inside a
    // gross) or mode 2 (the tax inside a gross), then truncates after adding ADD's offset for the
    // rounding kind. Mode 1 with kind 2 rounds to the nearest yen instead. The second line's total
    // is taken out first. A remainder that does not divide by the quantity becomes quantity 1 at
    // the whole remainder. Credit 1 makes both lines untaxed.
    const char* script = R"(
import sys, math
from fractions import Fraction as F
ADD = {0: {0: 0, 1: F(9, 10), 2: F(1, 2)}, 2: {0: 0, 1: F(9, 10), 2: F(1, 2)},
       1: {0: F(9, 10), 1: 0, 2: F(-1, 2)}}
def tax(amount, mode, p, kind):
    v = {0: F(amount * p, 100), 1: F(amount * 100, 100 + p), 2: F(amount * p, 100 + p)}[mode]
    if mode == 1 and kind == 2:
        return math.ceil(v - F(1, 2))  # the net to the nearest yen, a half going down
    return math.trunc(v + ADD[mode][kind])
def contribution(kin, cls, p, kind, untaxed):
    if cls == 0: return (0 if untaxed else tax(kin, 2, p, kind)), kin
    if cls == 2 and not untaxed:
        t = tax(kin, 0, p, kind)
        return t, kin + t
    return 0, kin
for row in sys.stdin:
    p, kind, cls, su, total, kin2, cls2, credit = map(int, row.split())
    untaxed = credit == 1
    t2, c2 = contribution(kin2, cls2, p, kind, untaxed)
    q = su or 1
    rest = total - c2
    def split(amount, q):
        return (q, amount // q) if amount % q == 0 else (1, amount)
    if untaxed or cls not in (0, 2):
        q, unit = split(rest, q); t = 0
    elif cls == 0:
        q, unit = split(rest, q); t = tax(q * unit, 2, p, kind)
    else:
        q, unit = split(tax(rest, 1, p, kind), q); t = tax(q * unit, 0, p, kind)
    print(q, unit, t + t2)
)";
    std::ostringstream input, ours;
    int cases = 0;
    for (int percent : {5, 8, 10}) {
        for (int kind : {0, 1, 2}) {
            System_Rec.Tax = percent / 100.0;
            System_Rec.Taxkbn = kind;
            for (int cls : {0, 1, 2}) {
                for (int su : {0, 1, 2, 3, 7}) {
                    // Totals step by 977 from 0 to 29310, 31 values. The second line's amount and
                    // class are derived from the total, so they vary with it: class cycles 0, 1,
                    // 2.
                    for (Currency total = 0; total <= 30000; total += 977) {
                        const Currency other = (total * 7) % 2300;
                        const int other_class = (static_cast<int>(total) / 977) % 3;
                        for (int credit : {0, 1}) {
                            const Meisai_Array lines = {line(su, 0, std::to_string(cls)),
                                                        line(1, other, std::to_string(other_class))};
                            // Only tax method 1 is swept, paired with credit 0 or 1, which matches
                            // the script's reading of credit 1 as untaxed.
                            const Typed_Total_Fit fit = Total_Reverse(lines, total, {credit == 1, 1});
                            input << percent << ' ' << kind << ' ' << cls << ' ' << su << ' ' << total << ' ' << other
                                  << ' ' << other_class << ' ' << credit << '\n';
                            ours << fit.su << ' ' << fit.tanka << ' ' << fit.tax << '\n';
                            ++cases;
                        }
                    }
                }
            }
        }
    }
    // Both sides write one line per case in the same loop order, so the whole outputs compare as
    // text. 3*3*3*5*31*2 = 8370 cases clear the 5000 floor.
    const auto r = testsupport::run_python(script, {}, input.str());
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_GT(cases, 5000);
    EXPECT_EQ(ours.str(), r.out);
}

}  // namespace
