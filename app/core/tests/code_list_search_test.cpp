// The search of a code list by typed digits, without a screen: the text
// the field will hold once a key is applied, and the first code that
// begins with it.
#include "app/core/screens/code_list_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/keys.h"

namespace {

using namespace orvane;
namespace vk = platform::forms::vk;

TEST(Code_Search, TheTextAfterTheKeyIsSearched) {
    struct Case {
        int key;
        const char* text;
        int sel_start, sel_length;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {'1', "", 0, 0, "1"},
        {'0', "1", 1, 0, "10"},
        {'5', "12", 1, 0, "152"},   // inserted at the caret
        {96 + 7, "1", 1, 0, "17"},  // keypad digit
        {'3', "125", 0, 3, "3"},    // replaces the selection
        {vk::Back, "10", 2, 0, "1"},
        {vk::Back, "10", 0, 0, std::nullopt},  // nothing before the caret
        {vk::Back, "125", 1, 1, "15"},         // deletes the selection
        {vk::Delete, "125", 0, 3, ""},         // everything selected
        {vk::Delete, "125", 1, 0, "15"},
        {vk::Delete, "125", 3, 0, std::nullopt},  // nothing after the caret
        {'A', "1", 1, 0, std::nullopt},
        {vk::Left, "1", 1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code_Key_Text(c.key, c.text, c.sel_start, c.sel_length), c.after) << c.key << " in " << c.text;
}

TEST(Code_Search, TheFirstCodeThatBeginsWithTheTextIsFound) {
    const std::vector<std::optional<std::string>> codes = {"5", "12", std::nullopt, "100", "120"};
    std::vector<int> read;
    const auto code_of = [&](int row) {
        read.push_back(row);
        return codes.at(static_cast<std::size_t>(row - 1));
    };
    const int rows = static_cast<int>(codes.size());
    EXPECT_EQ(Code_List_First(rows, code_of, "1"), 2);
    EXPECT_EQ(read, (std::vector<int>{1, 2})) << "no row read past the first match";
    EXPECT_EQ(Code_List_First(rows, code_of, "10"), 4) << "the unreadable row skipped";
    EXPECT_EQ(Code_List_First(rows, code_of, "12"), 2);
    EXPECT_EQ(Code_List_First(rows, code_of, "5"), 1);
    EXPECT_EQ(Code_List_First(rows, code_of, "7"), std::nullopt);
    EXPECT_EQ(Code_List_First(rows, code_of, "1000"), std::nullopt);
    EXPECT_EQ(Code_List_First(0, code_of, "1"), std::nullopt);
}

TEST(Code_Search, TheCaretCountsCharactersNotBytes) {
    // A field may hold a wide character; the caret after it is 1, not 3.
    EXPECT_EQ(Code_Key_Text('5', "１2", 1, 0), "１52");
    EXPECT_EQ(Code_Key_Text(vk::Back, "１2", 1, 0), "2");
    EXPECT_EQ(Code_Key_Text(vk::Delete, "１2", 1, 0), "１");
}

}  // namespace
