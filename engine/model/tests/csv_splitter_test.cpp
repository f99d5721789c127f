#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/core/csv_splitter.h"

namespace fv {
namespace {

struct Expected {
    std::string text;
    int quoted;
    bool operator==(const Expected&) const = default;
};

std::vector<Expected> FieldsOf(const CCsvSplitter& s) {
    std::vector<Expected> out;
    for (const CCsvField& f : s.Fields()) out.push_back({f.text, f.quoted});
    return out;
}

TEST(CsvSplitter, EdgeCases) {
    using namespace std::string_literals;
    const struct {
        std::string line;
        int count;
        std::vector<Expected> fields;
    } cases[] = {
        {"a,b,c", 3, {{"a", 0}, {"b", 0}, {"c", 0}}},
        {"a,", 2, {{"a", 0}, {"", 0}}},
        {"\"a,b\",c", 2, {{"a,b", 1}, {"c", 0}}},
        {"\"x\\\"y\"", 1, {{"x\"y", 1}}},
        {"a\\tb", 1, {{"a\tb", 0}}},
        {"\"ab\"xy,c", 2, {{"ab", 1}, {"c", 0}}},  // text after a closing quote is dropped
        {"\"a\"\"b\"", 0, {{"a", 1}}},             // two quotes are no escape: malformed
        {"\"abc", 1, {{"abc", 1}}},                // never closed
        {"", 0, {}},
        {"\\r\\n\\0\\\\\\,x", 1, {{"\r\n\0\\,x"s, 0}}},  // escapes; an escaped separator is literal
        {"ab\\", 1, {{"ab\0"s, 0}}},                     // a backslash at the very end
        {"\\花,ｶﾅ", 2, {{"花", 0}, {"ｶﾅ", 0}}},          // an escaped double-byte character stays whole
        {"表\\,示", 1, {{"表,示", 0}}},
        {",", 2, {{"", 0}, {"", 0}}},
        {"\"a,b\",", 2, {{"a,b", 1}, {"", 0}}},
        {"\"q\"\\x", 0, {{"q", 1}}},  // only a separator may follow a closing quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CCsvSplitter splitter;
        EXPECT_EQ(splitter.Split(c.line), c.count);
        EXPECT_EQ(FieldsOf(splitter), c.fields);
    }
}

TEST(CsvSplitter, SeparatorChoiceAndListCellSpecifications) {
    CCsvSplitter splitter;
    EXPECT_EQ(splitter.GetSeparator(), ",");
    EXPECT_TRUE(splitter.SetSeparator(":"));
    EXPECT_EQ(splitter.Split("3:2:Hello, world"), 3);
    EXPECT_EQ(FieldsOf(splitter), (std::vector<Expected>{{"3", 0}, {"2", 0}, {"Hello, world", 0}}));
    for (const char* refused : {"\"", "\\", "::", ""}) {
        EXPECT_FALSE(splitter.SetSeparator(refused)) << refused;
        EXPECT_EQ(splitter.GetSeparator(), ":");
    }
    EXPECT_TRUE(splitter.SetSeparator("、"));  // one character of several bytes
    EXPECT_EQ(splitter.Split("赤、白"), 2);
    EXPECT_EQ(FieldsOf(splitter), (std::vector<Expected>{{"赤", 0}, {"白", 0}}));

    // Each split starts afresh.
    splitter.SetSeparator(",");
    splitter.Split("a,b,c");
    EXPECT_EQ(splitter.Split("z"), 1);
    EXPECT_EQ(splitter.GetCount(), 1u);
    splitter.AddField(1, "added");
    EXPECT_EQ(splitter.GetField(1).text, "added");
}

}  // namespace
}  // namespace fv
