// The fixed code tables of the relay order screen and the names their
// fields' labels show.

#include <gtest/gtest.h>

#include <string>

#include "app/relay/j_code_tables.h"

namespace {

using orvane::relay::J_Code_Name;
using orvane::relay::J_Code_Table;
using orvane::relay::J_Code_Tables_Init;

TEST(CodeTables, RowsKeepTheirOrderAndCodesAreNotPositions) {
    const auto t = J_Code_Tables_Init();
    // The sizes pin each table's row count, so a code added or removed fails here before any
    // lookup is checked.
    ASSERT_EQ(t.Sex_Codes.size(), 4u);
    ASSERT_EQ(t.Age_Codes.size(), 7u);
    ASSERT_EQ(t.Cmail_Codes.size(), 2u);
    ASSERT_EQ(t.Juryo_Codes.size(), 3u);
    ASSERT_EQ(t.Msg_Codes.size(), 6u);
    // Codes are the tables' own strings, not row indexes: the seventh age row carries "999" and
    // the first mail row carries "0".
    EXPECT_EQ(t.Age_Codes[6].code, "999");
    EXPECT_EQ(t.Cmail_Codes[0].code, "0");
    EXPECT_EQ(t.Msg_Codes[5].name, "その他");
}

TEST(CodeTables, NameOfAFieldsText) {
    const auto t = J_Code_Tables_Init();
    // A lookup ignores surrounding spaces (" 999 " finds その他) but matches whole codes only: "20"
    // and "7" name nothing, and neither do blank or non-numeric texts.
    const struct {
        const J_Code_Table* table;
        const char* text;
        const char* name;
    } cases[] = {
        {&t.Age_Codes, "3", "３０代"}, {&t.Age_Codes, "999", "不明"},
        {&t.Age_Codes, "7", ""},       {&t.Age_Codes, "20", ""},
        {&t.Age_Codes, "", ""},        {&t.Age_Codes, "  ", ""},
        {&t.Age_Codes, "abc", ""},     {&t.Cmail_Codes, "0", "希望"},
        {&t.Cmail_Codes, "1", "不要"}, {&t.Sex_Codes, "4", "その他"},
        {&t.Sex_Codes, "5", ""},       {&t.Juryo_Codes, "2", "FAX"},
        {&t.Msg_Codes, "6", ""},       {&t.Msg_Codes, " 999 ", "その他"},
    };
    for (const auto& c : cases) EXPECT_EQ(J_Code_Name(*c.table, c.text), c.name) << "text '" << c.text << "'";
}

}  // namespace
