// The phone list's query run on a real SQLite file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/relay/j_tel_query.h"
#include "platform/db/database.h"
#include "testsupport/testsupport.h"

namespace {

using platform::db::Database;

// Each test gets a new SQLite file in its own temp dir, holding five delivery rows and one
// customer row.
class TelQuery : public ::testing::Test {
protected:
    void SetUp() override {
        // Code 7 is inserted first to show that results are ordered by code; row 5's third part
        // holds a literal percent sign.
        db_.execute_script(R"(
            CREATE TABLE M_TODOKE (TDCD INTEGER, TDNAME TEXT, TDADDR TEXT, TDTEL1 TEXT, TDTEL2 TEXT, TDTEL3 TEXT);
            INSERT INTO M_TODOKE VALUES (7, 'G', 'a', '03', '1111', '1299'), (2, 'B', 'b', '03', '2222', '1234'),
                (3, 'C', 'c', '06', '1111', '1234'), (4, 'D', 'd', '03', '1111', '5512'),
                (5, 'E', 'e', '03', '1111', '1%34');
            CREATE TABLE M_TOKUISAKI (TSCD INTEGER, TSNAME TEXT, TSADDR TEXT, TSTEL1 TEXT, TSTEL2 TEXT, TSTEL3 TEXT);
            INSERT INTO M_TOKUISAKI VALUES (9, 'Z', 'z', '045', '333', '4444');
        )");
    }

    // Runs the built query with its bound parameters and gives each row as CD:TEL3, so the query
    // must name those two columns for either table.
    std::vector<std::string> codes(int kind, const std::string& t1, const std::string& t2, const std::string& t3) {
        const auto q = orvane::relay::J_Tel_List_Query(kind, t1, t2, t3);
        std::vector<std::string> out;
        for (const auto& row : db_.query(q.sql, q.params)) out.push_back(row.text("CD") + ":" + row.text("TEL3"));
        return out;
    }

    // Declared before db_, so the dir exists when the file is created and is removed only after
    // the database closes.
    testsupport::TempDir dir_;
    Database db_{dir_ / "DATA.mdb", platform::db::OpenMode::Create};
};

TEST_F(TelQuery, PartsOneAndTwoExactPartThreeAPrefixOrderedByCode) {
    using V = std::vector<std::string>;
    // An empty part adds no condition, and the third part matches as a prefix: 12 finds 1234 and
    // 1299 but not 5512.
    EXPECT_EQ(codes(1, "03", "", "12"), (V{"2:1234", "7:1299"}));
    EXPECT_EQ(codes(1, "", "1111", "12"), (V{"3:1234", "7:1299"}));
    EXPECT_EQ(codes(1, "03", "1111", ""), (V{"4:5512", "5:1%34", "7:1299"}));
    EXPECT_EQ(codes(1, "", "", "1"), (V{"2:1234", "3:1234", "5:1%34", "7:1299"}));
    EXPECT_EQ(codes(2, "045", "", "44"), V{"9:4444"});
    EXPECT_EQ(codes(0, "", "333", ""), V{"9:4444"}) << "any kind but 1 is the customer side";
}

TEST_F(TelQuery, TypedQuotesAndWildcardsAreMatchedLiterally) {
    using V = std::vector<std::string>;
    EXPECT_EQ(codes(1, "", "", "1%"), V{"5:1%34"});
    // An underscore is not a one-character wildcard here, so 1_3 finds nothing.
    EXPECT_EQ(codes(1, "", "", "1_3"), V{});
    // The quotes stay part of the first part's value, so no row matches.
    EXPECT_EQ(codes(1, "03\" OR \"1\"=\"1", "", ""), V{});
}

}  // namespace
