// The customer list's query run on a real DATA.mdb: each filter finds
// exactly what it should, whatever characters the user typed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/masters/like_pattern.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_list_query.h"

using namespace orvane;

namespace {

class TokuisakiListQueryTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // The nine columns are given in this order to each add_customer call below. The NULLs
        // check how the filters treat missing text.
        const char* cols = "TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, SIME, ZAN, COMMENT";
        // Names and comments hold quotes, percent, underscore, backslash, double quotes and both
        // half- and full-width katakana, so each can be searched for as plain text.
        add_customer(1, "山田商店", cols, "'東京都港区1-1', '03', '1234', '5678', 1, 0, 20, 1000, 'お得意様'");
        add_customer(2, "O'Brien 花店", cols, "'大阪市北区', '06', '111', '2222', 0, 1, 99, 0, NULL");
        add_customer(3, "100%果汁店", cols, "'港区三田', '03', '999', '0000', 1, 1, 0, 0, '50%引き'");
        add_customer(4, "under_score", cols, "NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL");
        add_customer(5, "back\\slash", cols, "NULL, NULL, NULL, NULL, 0, 0, 0, 0, 'C:\\temp'");
        add_customer(6, "ｶﾌﾞｼｷｶﾞｲｼｬ花", cols, "NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL");
        add_customer(7, "カブシキガイシャ花", cols, "NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL");
        add_customer(8, "\"引用\"商店", cols, "NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL");
        // Customer 9 has method and closing-day values with no matching code row, and customer 10
        // has a negative balance. Both are edge cases for the drop-down filters.
        add_customer(9, "謎の方法", cols, "NULL, NULL, NULL, NULL, 7, 5, 42, 0, NULL");
        add_customer(10, "返金待ち", cols, "NULL, NULL, NULL, NULL, 1, 0, 0, -500, NULL");
        Close_Databases();
    }

    std::set<std::int64_t> found(const Tokuisaki_List_Filters& f) {
        const List_Query q = Tokuisaki_List_Query(f);
        std::set<std::int64_t> codes;
        // The query comes back as SQL text plus bound parameters. Only TSCD is read, and the set
        // makes the comparison ignore row order.
        for (const platform::db::Row& r : Data_Db().query(q.sql, q.params)) codes.insert(r.integer("TSCD"));
        return codes;
    }

    // kAll holds every code inserted in SetUp. It is the result when a filter adds no condition.
    static const inline std::set<std::int64_t> kAll{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

TEST_F(TokuisakiListQueryTest, TextFiltersMatchTheTypedCharactersLiterally) {
    struct Case {
        std::string Tokuisaki_List_Filters::*field;
        std::string text;
        std::set<std::int64_t> expected;
    };
    using F = Tokuisaki_List_Filters;
    const Case cases[] = {
        {&F::Name, "", kAll},
        {&F::Name, "   ", kAll},  // blank: no condition
        {&F::Name, "商店", {1, 8}},
        {&F::Name, "'", {2}},
        {&F::Name, "o'b", {2}},  // letters regardless of case
        {&F::Name, "%", {3}},    // not a wildcard
        {&F::Name, "_", {4}},
        {&F::Name, "\\", {5}},
        {&F::Name, "\"", {8}},
        {&F::Name, "\"引用\"", {8}},
        {&F::Name, "ｶﾌﾞｼｷ", {6}},  // half-width katakana finds only itself
        {&F::Name, "カブシキ", {7}},
        {&F::Name, " 商店", {}},  // as typed, not trimmed
        {&F::Name, "%'; DROP TABLE M_TOKUISAKI; --", {}},
        {&F::Addr, "港区", {1, 3}},
        {&F::Comment, "%", {3}},
        {&F::Comment, "\\t", {5}},
        {&F::Comment, "得意", {1}},
        {&F::Tscd, "1", {1}},
        {&F::Tscd, "0001", {1}},
        {&F::Tscd, "1,0", {10}},  // digit groups are allowed in the code field
        {&F::Tscd, "-", {}},      // not a number: nothing, no error
        {&F::Tscd, "1.5", {}},
        {&F::Tscd, "1 OR 1=1", {}},
        {&F::Tel1, "03", {1, 3}},
        {&F::Tel1, "3", {}},  // equal as text
        {&F::Tel2, "111", {2}},
        {&F::Tel3, "0000", {3}},
        {&F::Tel3, "'", {}},
    };
    for (const Case& c : cases) {
        Tokuisaki_List_Filters f;
        // Each case sets one field through a member pointer and leaves the rest at their defaults,
        // so only that filter applies.
        f.*c.field = c.text;
        EXPECT_EQ(found(f), c.expected) << "[" << c.text << "]";
        // (Single characters may occur in the statement's own text.)
        if (c.text.size() > 1 && c.text.find_first_not_of(' ') != std::string::npos) {
            EXPECT_EQ(Tokuisaki_List_Query(f).sql.find(c.text), std::string::npos)
                << "bound, never in the SQL: " << c.text;
        }
    }
    // All ten rows are still there after every case has run, including the DROP TABLE text.
    EXPECT_EQ(data_sql("SELECT count(*) FROM M_TOKUISAKI;"), "10\n");
}

TEST_F(TokuisakiListQueryTest, DropDownFiltersCompareNamesAndBalances) {
    struct Case {
        std::string Tokuisaki_List_Filters::*field;
        std::string choice;
        std::set<std::int64_t> expected;
    };
    using F = Tokuisaki_List_Filters;
    const Case cases[] = {
        {&F::Kshoho, "全て", kAll},  // 9 has a method without a master row and is listed
        {&F::Kshoho, "売掛", {1, 3, 10}},
        {&F::Kshoho, "現金", {2, 4, 5, 6, 7, 8}},  // never 9
        {&F::Skhoho, "単発請求", {2, 3}},
        {&F::Sime, "20日", {1}},
        {&F::Sime, "末日", {2}},
        {&F::Zan, "残あり", {1, 10}},  // negative balances too
        {&F::Zan, "残なし", {2, 3, 4, 5, 6, 7, 8, 9}},
        {&F::Zan, "全て", kAll},
    };
    for (const Case& c : cases) {
        Tokuisaki_List_Filters f;
        // The drop-down choices are passed as the names the list shows. They are not passed as
        // codes.
        f.*c.field = c.choice;
        EXPECT_EQ(found(f), c.expected) << c.choice;
    }
}

TEST_F(TokuisakiListQueryTest, FiltersCombineAndAnUnmatchedFilterGivesNoRows) {
    Tokuisaki_List_Filters f;
    f.Tel1 = "03";
    f.Kshoho = "売掛";
    f.Comment = "引き";
    // Only customer 3 has Tel1 03, the credit method and a comment containing 引き. Adding a name
    // only customer 1 has leaves no row meeting every filter.
    EXPECT_EQ(found(f), (std::set<std::int64_t>{3}));
    f.Name = "山田";
    EXPECT_EQ(found(f), (std::set<std::int64_t>{}));
    // With every filter empty, the query is exactly the base SQL and no condition is added.
    EXPECT_EQ(Tokuisaki_List_Query(Tokuisaki_List_Filters{}).sql, Tokuisaki_List_Base_Sql());
}

TEST(LikePattern, EscapesTheWildcardsAndTheEscapeCharacter) {
    EXPECT_EQ(Like_Contains("abc"), "%abc%");
    // The backslash is the escape character: "100%" becomes "%100\%%", and a literal backslash is
    // doubled. This matches the ESCAPE '\' clause that Like_Condition writes.
    EXPECT_EQ(Like_Contains("100%"), "%100\\%%");
    EXPECT_EQ(Like_Contains("a_b\\c"), "%a\\_b\\\\c%");
    EXPECT_EQ(Like_Contains(""), "%%");
    EXPECT_EQ(Like_Condition("M_TOKUISAKI.TSNAME"), "M_TOKUISAKI.TSNAME LIKE ? ESCAPE '\\'");
}

}  // namespace
