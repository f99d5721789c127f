// A letterhead line as the slips and invoices print it: its line breaks
// kept while its lines stand in the lowest of its boxes at the smallest
// size a field shrinks to, otherwise made spaces.
#include <gtest/gtest.h>

#include "app/core/reports/shop_line_text.h"

namespace {

using orvane::Shop_Line_Text;

TEST(Shop_Line_Text, BreaksKeptOnThreeLinesAndSpacesBeyond) {
    struct Case {
        const char* what;
        std::string line, printed;
    };
    const Case cases[] = {
        {"none", "", ""},
        {"one line", "花のアトリエ　本店", "花のアトリエ　本店"},
        {"three lines", "花の\r\nアトリエ\r\n本店", "花の\r\nアトリエ\r\n本店"},
        {"a lone CR starts a line too", "a\rb\rc", "a\rb\rc"},
        {"four lines", "花の\r\nアトリエ\r\n本店\r\n2F", "花の アトリエ 本店 2F"},
        {"four with a lone CR and LF", "a\rb\r\nc\nd\re", "a b c d e"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shop_Line_Text(c.line), c.printed) << c.what;
}

}  // namespace
