// The relay order's money worked forward from the parts and back from the
// total, at 5 percent truncated with a handling fee of 525.

#include <gtest/gtest.h>

#include "app/core/records/system_records.h"
#include "app/relay/j_amount_calc.h"

namespace {

using orvane::relay::Relay_Amount_Calc;
using orvane::relay::Relay_Amount_Texts;

class AmountCalc : public ::testing::Test {
protected:
    void SetUp() override {
        orvane::System_Rec.Tax = 0.05;
        orvane::System_Rec.Taxkbn = 0;
    }
};

struct Case {
    const char* name;
    int mode;
    Relay_Amount_Texts in, out;
};

TEST_F(AmountCalc, ForwardAndBack) {
    const Case cases[] = {
        {"price only", 0, {"10000", "", "", "", ""}, {"10,000", "", "500", "", "11,025"}},
        {"total back to the price", 1, {"", "", "", "", "11025"}, {"10,000", "", "500", "", "11,025"}},
        {"with fee and expenses", 0, {"10000", "1000", "", "300", ""}, {"10,000", "1,000", "550", "300", "12,375"}},
        {"total with fee and expenses back",
         1,
         {"1", "1,000", "", "300", "12,375"},
         {"10,000", "1,000", "550", "300", "12,375"}},
        // A total below the expenses, fee and tax leaves a negative price.
        {"negative price", 1, {"", "", "", "300", "500"}, {"-310", "", "-15", "300", "500"}},
        {"non-numeric counts as 0", 0, {"abc", "", "", "x", ""}, {"", "", "", "", "525"}},
    };
    for (const Case& c : cases) {
        const Relay_Amount_Texts got = Relay_Amount_Calc(c.mode, c.in, 525);
        EXPECT_EQ(got.price, c.out.price) << c.name;
        EXPECT_EQ(got.delivery, c.out.delivery) << c.name;
        EXPECT_EQ(got.tax, c.out.tax) << c.name;
        EXPECT_EQ(got.expenses, c.out.expenses) << c.name;
        EXPECT_EQ(got.total, c.out.total) << c.name;
    }
}

}  // namespace
