// The delivery-destination lookups of the slip screens on a fixture
// DATA.mdb: whether a code is free, the load by code and by telephone.
#include <gtest/gtest.h>

#include "app/core/records/customer_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/todoke_load.h"

using namespace orvane;

namespace {

class TodokeLoadTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // The three destinations give the trimming cases: code 1's name has spaces around it, code
        // 2 has a Null postcode, an all-space address and a note, and code 3 has empty strings.
        // Codes 1 and 2 share the first and last telephone parts, so a search on just those two
        // parts finds both.
        data_sql(R"(INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) VALUES
            (1, ' 田中 一郎 ', '160-0022', '東京都新宿区新宿1', '03', '1111', '1234', NULL),
            (2, '鈴木', NULL, '   ', '03', '2222', '1234', '門の前'),
            (3, '佐藤', '', '', '045', '333', '9999', '');)");
        // Closing the databases after the inserts makes each lookup in the tests open the file
        // again and read what was written here.
        Close_Databases();
    }
    void TearDown() override {
        Todoke_Rec_Clear();
        MastersTest::TearDown();
    }
};

TEST_F(TodokeLoadTest, IsFreeForCodesNoDestinationHasButNeverForZero) {
    EXPECT_FALSE(Todoke_Is_Free(0));
    EXPECT_FALSE(Todoke_Is_Free(2));
    EXPECT_TRUE(Todoke_Is_Free(4));
    EXPECT_TRUE(Todoke_Is_Free(-1));
}

TEST_F(TodokeLoadTest, LoadByCodeFillsTrimmedTextsAndAnUnknownCodeLeavesItCleared) {
    Todoke_Load(1);
    EXPECT_EQ(Todoke_Rec.Found, -1);
    EXPECT_EQ(Todoke_Rec.TDCD, 1);
    EXPECT_EQ(Todoke_Rec.TDNAME, "田中 一郎");
    EXPECT_EQ(Todoke_Rec.TDZIP, "160-0022");
    EXPECT_EQ(Todoke_Rec.TDTEL2, "1111");
    EXPECT_EQ(Todoke_Rec.TDBIKO, "") << "Null";

    Todoke_Load(2);
    EXPECT_EQ(Todoke_Rec.TDADDR, "") << "blank";
    EXPECT_EQ(Todoke_Rec.TDBIKO, "門の前");

    // Edit_Mode is set first so the failed load can be seen putting it back to 0 along with the
    // other fields.
    Todoke_Rec.Edit_Mode = 1;
    Todoke_Load(9);
    EXPECT_EQ(Todoke_Rec.Found, 0);
    EXPECT_EQ(Todoke_Rec.TDCD, 0);
    EXPECT_EQ(Todoke_Rec.TDNAME, "");
    EXPECT_EQ(Todoke_Rec.Edit_Mode, 0);
    Todoke_Load(0);
    EXPECT_EQ(Todoke_Rec.Found, 0);
}

TEST_F(TodokeLoadTest, LoadByTelComparesOnlyTheGivenPartsAndNeedsExactlyOneMatch) {
    struct Case {
        const char* tel1;
        const char* tel2;
        const char* tel3;
        std::int64_t found;  // 0: none or several
    } cases[] = {
        {"03", "1111", "1234", 1}, {"", "", "9999", 3}, {"045", "", "", 3},
        {"03", "", "1234", 0},                                            // two destinations have it
        {"03", "9", "1234", 0},    {"'", "", "", 0},    {"", "", "", 0},  // every destination
    };
    for (const Case& c : cases) {
        // Each case starts with destination 1 loaded, so a miss shows as the record being cleared,
        // not just left as it was.
        Todoke_Load(1);
        Todoke_Load_By_Tel(c.tel1, c.tel2, c.tel3);
        // The expected code doubles as the flag: 0 expects Found 0 and TDCD 0, any other code
        // expects Found -1.
        EXPECT_EQ(Todoke_Rec.Found, c.found ? -1 : 0) << c.tel1 << "-" << c.tel2 << "-" << c.tel3;
        EXPECT_EQ(Todoke_Rec.TDCD, c.found) << c.tel1 << "-" << c.tel2 << "-" << c.tel3;
        if (!c.found) {
            EXPECT_EQ(Todoke_Rec.TDNAME, "") << "the record stays cleared";
        }
    }
}

}  // namespace
