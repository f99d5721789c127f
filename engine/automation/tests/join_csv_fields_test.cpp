// The CSV join's line parser, line by line: separators, quoted fields and
// their escapes, the separator check after a quoted field, and characters
// that only quoted fields treat specially.
#include <gtest/gtest.h>

#include "engine/automation/join_csv_fields.h"

namespace fv {
namespace {

TEST(JoinCsvFields, SplitsLinesIntoFields) {
    const struct {
        std::string line;
        int separator_type;
        int count;
        std::vector<std::string> fields;
    } cases[] = {
        {"", 1, 0, {}},
        {"a,b,c", 1, 3, {"a", "b", "c"}},
        // Every separator separates; runs of them make no empty fields.
        {"a,,b", 1, 2, {"a", "b"}},
        {"a b\tc", 1, 3, {"a", "b", "c"}},
        {", ,\t,", 1, 0, {}},
        {",a,", 1, 1, {"a"}},
        // Quoted fields keep separators; the separator after one is checked.
        {"\"a,b\",c", 1, 2, {"a,b", "c"}},
        {"\"a b\" c", 2, 2, {"a b", "c"}},
        {"\"a\"\tc", 3, 2, {"a", "c"}},
        {"\"a\" c", 1, -2, {}},
        {"\"a\",c", 2, -2, {}},
        {"\"a\"\"b\"", 1, -2, {}},
        {"\"a\" c", 9, 2, {"a", "c"}},  // no separator type: anything follows
        {"\"\",x", 1, 2, {"", "x"}},    // an empty quoted field is a field
        {"\"a\"", 1, 1, {"a"}},
        // Escapes inside quotes.
        {"\"x\\ty\"", 1, 1, {"x\r\ty"}},
        {"\"x\\ny\"", 1, 1, {"x\r\ny"}},
        {"\"say \\\"hi\\\"\"", 1, 1, {"say \"hi\""}},
        {"\"c:\\\\work\"", 1, 1, {"c:\\work"}},
        {"\"a\\qb\"", 1, 1, {"ab"}},
        // Outside quotes a backslash or a quote is text.
        {"c:\\work,x", 1, 2, {"c:\\work", "x"}},
        {"5\"1,2", 1, 2, {"5\"1", "2"}},
        {"a\\,b", 1, 2, {"a\\", "b"}},
        // A quoted field still open at the end keeps all its text.
        {"x,\"a,b", 1, 2, {"x", "a,b"}},
        {"\"tail\\", 1, 1, {"tail"}},
        // Text in UTF-8 is passed through whole.
        {"ばら,\"かすみ草, 白\"", 1, 2, {"ばら", "かすみ草, 白"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CJoinCsvFields parser;
        EXPECT_EQ(parser.ParseLine(c.line, c.separator_type), c.count);
        EXPECT_EQ(parser.Fields(), c.fields);
    }
}

TEST(JoinCsvFields, EachLineStartsWithAnEmptyList) {
    CJoinCsvFields parser;
    EXPECT_EQ(parser.ParseLine("a,b,c", 1), 3);
    EXPECT_EQ(parser.ParseLine("d", 1), 1);
    EXPECT_EQ(parser.Fields(), std::vector<std::string>{"d"});
    EXPECT_EQ(parser.ParseLine("\"x\" y", 1), CJoinCsvFields::kSeparatorError);
    EXPECT_TRUE(parser.Fields().empty());
}

}  // namespace
}  // namespace fv
