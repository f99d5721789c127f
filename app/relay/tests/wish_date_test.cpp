// Wished dates read, shown as "yy/MM/dd", and the day one month back.

#include <gtest/gtest.h>

#include <chrono>

#include "app/relay/j_wish_date.h"

namespace {

using namespace std::chrono;
using orvane::relay::J_Month_Back;
using orvane::relay::J_Wish_Date_Normalize;

// A four-digit year keeps its last two digits and a one-digit year is padded; slashes, hyphens and
// outer spaces are accepted. Impossible dates such as 23/02/29 and malformed text give an empty
// result.
TEST(WishDate, TypedTextsAreShownAgainAsTwoDigitYearMonthDay) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"24/05/03", "24/05/03"},
        {"2024/5/3", "24/05/03"},
        {" 2024-05-03 ", "24/05/03"},
        {"4/5/3", "04/05/03"},
        {"24/02/29", "24/02/29"},
        {"23/02/29", ""},
        {"24/13/01", ""},
        {"24/00/10", ""},
        {"24/05", ""},
        {"abc", ""},
        {"", ""},
        {"24//03", ""},
        {"124/05/03", ""},
        {"24/05/03/1", ""},
        {"99999/1/1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(J_Wish_Date_Normalize(c.typed), c.shown) << "'" << c.typed << "'";
    // What the screen writes reads back as the same date.
    EXPECT_EQ(J_Wish_Date_Normalize(J_Wish_Date_Normalize("2031/12/31")), "31/12/31");
}

// Going back from the 31st clamps to February's last day, 29 in 2024 and 28 in 2023; from January
// the month steps back into the previous year.
TEST(WishDate, OneMonthBackClampsTheDay) {
    EXPECT_EQ(J_Month_Back(2024y / March / 31), 2024y / February / 29);
    EXPECT_EQ(J_Month_Back(2023y / March / 31), 2023y / February / 28);
    EXPECT_EQ(J_Month_Back(2024y / January / 15), 2023y / December / 15);
    EXPECT_EQ(J_Month_Back(2024y / May / 3), 2024y / April / 3);
}

}  // namespace
