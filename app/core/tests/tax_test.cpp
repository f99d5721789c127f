// Tax_Calc against an oracle in Python's decimal arithmetic that follows the
// formulas of the three modes and three rounding kinds literally.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/accounting/tax.h"
#include "app/core/records/system_records.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::Currency;
using orvane::Tax_Calc;

// Reads "amount mode percent kind" lines, prints one result a line.
const char* const kOracle = R"(
import sys
from decimal import Decimal as D, getcontext, ROUND_DOWN, ROUND_CEILING
getcontext().prec = 80
def fix(x):
    return int(x.to_integral_value(rounding=ROUND_DOWN))
def tax(a, mode, p, kind):
    if mode not in (0, 1, 2) or kind not in (0, 1, 2):
        return 0
    a, p = D(a), D(p)
    if mode == 0:
        x = a * p / D(100)
        return [fix(x), fix(x + D('0.9')), fix(x + D('0.5'))][kind]
    n = a * D(100) / (D(100) + p)
    t = a * p / (D(100) + p)
    if mode == 1:
        if kind == 0: return fix(n + D('0.9'))
        if kind == 1: return fix(n)
        return int((n - D('0.5')).to_integral_value(rounding=ROUND_CEILING))
    return [fix(t), fix(t + D('0.9')), fix(t + D('0.5'))][kind]
for line in sys.stdin:
    a, mode, p, kind = map(int, line.split())
    print(tax(a, mode, p, kind))
)";

// One Tax_Calc input. Modes 0 to 2 and kinds 0 to 2 are the ones the oracle computes; any other
// value yields 0.
struct Case {
    Currency amount;
    int mode, percent, kind;
};

// Amounts from -260 to 260 cover every small remainder on both sides of zero. The list adds values
// next to the 1000 and 10500 steps and large values up to about 1.2e14. That gives 541 amounts × 4
// rates × 3 modes × 3 kinds = 19476 cases.
std::vector<Case> oracle_cases() {
    std::vector<Currency> amounts;
    for (Currency a = -260; a <= 260; ++a) amounts.push_back(a);
    for (Currency a : std::initializer_list<Currency>{999,
                                                      1000,
                                                      1001,
                                                      1049,
                                                      1050,
                                                      1051,
                                                      9999,
                                                      10000,
                                                      10001,
                                                      10499,
                                                      10500,
                                                      10501,
                                                      12345,
                                                      99999,
                                                      123456789,
                                                      999999999999,
                                                      123456789012345,
                                                      -1049,
                                                      -10500,
                                                      -123456789012345})
        amounts.push_back(a);
    std::vector<Case> cases;
    for (int percent : {3, 5, 8, 10})
        for (int mode : {0, 1, 2})
            for (int kind : {0, 1, 2})
                for (Currency a : amounts) cases.push_back({a, mode, percent, kind});
    // Modes and kinds outside those known give 0.
    for (Currency a : {Currency{0}, Currency{105}, Currency{-106}}) {
        // Unknown modes 3 and -1 and unknown kinds 3 and -1, with 5 percent, bring the total to
        // 19488.
        cases.push_back({a, 3, 5, 0});
        cases.push_back({a, -1, 5, 1});
        cases.push_back({a, 0, 5, 3});
        cases.push_back({a, 2, 5, -1});
    }
    return cases;
}

TEST(TaxCalc, AgreesWithDecimalArithmeticAcrossModesKindsRatesAndEdges) {
    const std::vector<Case> cases = oracle_cases();
    std::string input;
    for (const Case& c : cases)
        input += std::to_string(c.amount) + ' ' + std::to_string(c.mode) + ' ' + std::to_string(c.percent) + ' ' +
                 std::to_string(c.kind) + '\n';
    // The whole table goes to Python in a single run, one "amount mode percent kind" line per
    // case, and the answers come back in the same order.
    const auto oracle = testsupport::run_python(kOracle, {}, input);
    ASSERT_EQ(oracle.exit_code, 0);
    std::istringstream expected(oracle.out);
    int mismatches = 0;
    for (const Case& c : cases) {
        long long want = 0;
        // Stops the test if Python printed fewer numbers than there are cases, rather than
        // comparing against stale values.
        ASSERT_TRUE(expected >> want);
        const Currency got = Tax_Calc(c.amount, c.mode, c.percent, c.kind);
        // Every mismatch is counted, but only the first 20 are reported. The && skips the
        // increment when the values agree.
        if (got != want && ++mismatches <= 20)
            ADD_FAILURE() << "Tax_Calc(" << c.amount << ", mode " << c.mode << ", " << c.percent << "%, kind " << c.kind
                          << ") = " << got << ", decimal says " << want;
    }
    EXPECT_EQ(mismatches, 0);
}

// The worked examples: exact percent arithmetic, the 0.9 rule, the reversed
// rounding of the net, negative amounts toward zero.
TEST(TaxCalc, WorkedExamples) {
    for (int kind : {0, 1, 2}) {
        // 10000 × 5 / 100 is exactly 500, 105 × 5 / 105 is exactly 5, and 105 × 100 / 105 is
        // exactly 100. With no fraction left, every kind gives the same answer.
        EXPECT_EQ(Tax_Calc(10000, 0, 5, kind), 500) << kind;
        EXPECT_EQ(Tax_Calc(105, 2, 5, kind), 5) << kind;
        EXPECT_EQ(Tax_Calc(105, 1, 5, kind), 100) << kind;
    }
    EXPECT_EQ(Tax_Calc(101, 0, 5, 1), 5);  // 5.05 + 0.9 truncated
    EXPECT_EQ(Tax_Calc(102, 0, 5, 1), 6);
    // The net is 10000 / 105 = 95.238…. Kind 0 truncates 96.138 to 96, kind 1 truncates to 95, and
    // kind 2 takes the ceiling of 94.738, which is 95.
    EXPECT_EQ(Tax_Calc(100, 1, 5, 0), 96);
    EXPECT_EQ(Tax_Calc(100, 1, 5, 1), 95);
    EXPECT_EQ(Tax_Calc(100, 1, 5, 2), 95);
    // Net plus tax on that net gives back the gross under every kind.
    EXPECT_EQ(Tax_Calc(96, 0, 5, 0), 4);
    // 95 × 0.05 = 4.75; kind 1 truncates 5.65 to 5 and kind 2 truncates 5.25 to 5.
    EXPECT_EQ(Tax_Calc(95, 0, 5, 1), 5);
    EXPECT_EQ(Tax_Calc(95, 0, 5, 2), 5);
    // -5.3 truncates toward zero to -5; under kind 1, -4.4 becomes -4; under kind 2, -4.8 becomes
    // -4.
    EXPECT_EQ(Tax_Calc(-106, 0, 5, 0), -5);
    EXPECT_EQ(Tax_Calc(-106, 0, 5, 1), -4);
    EXPECT_EQ(Tax_Calc(-106, 0, 5, 2), -4);
    EXPECT_EQ(Tax_Calc(105, 3, 5, 0), 0);
    EXPECT_EQ(Tax_Calc(105, 0, 5, 3), 0);
    // Floating point would make 1.1 * 10 a hair below 11; whole numbers do not.
    EXPECT_EQ(Tax_Calc(110, 0, 10, 0), 11);
    // In mode 2, 1100 × 10 / 110 is exactly 100.
    EXPECT_EQ(Tax_Calc(1100, 2, 10, 0), 100);
}

// The two-argument form takes its rate from System_Rec.Tax, as a fraction, and its rounding from
// Taxkbn. These results match the kind equal to Taxkbn. For example, 80.16 + 0.9 truncates to 81.
TEST(TaxCalc, UsesTheShopsRateAndRoundingKind) {
    orvane::System_Rec.Tax = 0.08;
    orvane::System_Rec.Taxkbn = 1;
    EXPECT_EQ(Tax_Calc(1001, 0), 80);  // 80.08: a fraction below 0.1 yen is dropped
    EXPECT_EQ(Tax_Calc(1002, 0), 81);  // 80.16 rounds up
    // In mode 1 at 8 percent, 1080 × 100 / 108 gives a net of exactly 1000.
    EXPECT_EQ(Tax_Calc(1080, 1), 1000);
    orvane::System_Rec.Tax = 0.10;
    orvane::System_Rec.Taxkbn = 2;
    EXPECT_EQ(Tax_Calc(1105, 0), 111);  // 110.5 + 0.5 truncated
    orvane::System_Rec.Taxkbn = 3;
    EXPECT_EQ(Tax_Calc(1105, 0), 0);
}

TEST(TaxCalc, AResultBeyondTheRangeOfMoneyIsAnError) {
    const Currency most = std::numeric_limits<Currency>::max();
    // The product most × 10 only fits in 128 bits; Tax_Calc must still return the truncated
    // quotient, about most / 11.
    EXPECT_EQ(Tax_Calc(most, 2, 10, 0), static_cast<Currency>((static_cast<__int128>(most) * 10) / 110));
    // Doubling the largest amount cannot fit in Currency, so overflow_error is thrown.
    EXPECT_THROW(Tax_Calc(most, 0, 200, 0), std::overflow_error);
    EXPECT_THROW(Tax_Calc(100, 0, -100, 0), std::domain_error);
}

}  // namespace
