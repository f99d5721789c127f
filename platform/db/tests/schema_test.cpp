// Table and column facts for the schema upgrade.

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using testsupport::TempDir;

// dir is declared before db, and members are built in declaration order, so the TempDir exists
// when db's initializer forms dir / "DATA.mdb".
class Schema : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds a table whose column is named by the quoted keyword CHECK, a view over that
        // table, and a temp table, so lookups can be told apart by kind of object and by schema.
        db.execute_script(
            "CREATE TABLE M_TODOKE (CODE INTEGER, \"CHECK\" INTEGER, TODOKE_NAME TEXT);"
            "CREATE VIEW V_TODOKE AS SELECT CODE FROM M_TODOKE;"
            "CREATE TEMP TABLE WORK (X);");
        // Zip.mdb is made and closed by a temporary before it is attached under the schema name
        // Zip.
        Database(dir / "Zip.mdb", OpenMode::Create).execute("CREATE TABLE ZIP (ZIPCODE TEXT)");
        db.attach(dir / "Zip.mdb", "Zip");
    }

    TempDir dir;
    Database db{dir / "DATA.mdb", OpenMode::Create};
};

TEST_F(Schema, TablesAreFoundByNameInTheirSchema) {
    struct Case {
        const char* table;
        const char* schema;
        bool expected;
    };
    // Names match without regard to case but literally: a view does not count, % is no wildcard,
    // and quote-laden text matches nothing. The schema picks the database, and "zip" still finds
    // the attached one.
    const Case cases[] = {
        {"M_TODOKE", "main", true},
        {"m_todoke", "main", true},   // names compare case-insensitively
        {"V_TODOKE", "main", false},  // a view is not a table
        {"M_TODOK", "main", false},
        {"M_TODOKE%", "main", false},  // no pattern matching
        {"M_TODOKE' OR '1'='1", "main", false},
        {"ZIP", "main", false},
        {"ZIP", "Zip", true},
        {"ZIP", "zip", true},
        {"WORK", "temp", true},
        {"WORK", "main", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + "." + c.table);
        EXPECT_EQ(db.has_table(c.table, c.schema), c.expected);
    }
    EXPECT_THROW(db.has_table("M_TODOKE", "main; DROP TABLE M_TODOKE"), DbError);
    EXPECT_TRUE(db.has_table("M_TODOKE"));
}

TEST_F(Schema, ColumnsAreFoundByNameInTheirTable) {
    struct Case {
        const char* table;
        const char* column;
        const char* schema;
        bool expected;
    };
    // ZIP is looked up in main and in Zip: the column is found only through the schema that holds
    // the table.
    const Case cases[] = {
        {"M_TODOKE", "TODOKE_NAME", "main", true}, {"m_todoke", "todoke_name", "main", true},
        {"M_TODOKE", "CHECK", "main", true},  // a keyword as a column name
        {"M_TODOKE", "TODOKE", "main", false},     {"M_TODOKE", "TODOKE_NAME' OR 1=1 --", "main", false},
        {"NO_TABLE", "CODE", "main", false},       {"ZIP", "ZIPCODE", "Zip", true},
        {"ZIP", "ZIPCODE", "main", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        EXPECT_EQ(db.has_column(c.table, c.column, c.schema), c.expected);
    }
}

TEST_F(Schema, AColumnAddedByTheUpgradeIsSeenAtOnce) {
    EXPECT_FALSE(db.has_column("M_TODOKE", "TEL"));
    // The column added on this same connection must be reported by the very next has_column call.
    db.execute("ALTER TABLE M_TODOKE ADD COLUMN TEL TEXT DEFAULT ''");
    EXPECT_TRUE(db.has_column("M_TODOKE", "TEL"));
}

}  // namespace
