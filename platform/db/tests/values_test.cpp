// Values in and out: every kind of Value survives a round trip through a real
// file, reads are typed by column name, and the file holds exactly what an
// independent reader (the sqlite3 shell) expects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;

// Each test gets a new database file in its own temporary folder.
class Values : public ::testing::Test {
protected:
    // V has no declared type, so SQLite stores each value in its own storage class without
    // converting it.
    void SetUp() override { db.execute_script("CREATE TABLE T (ID INTEGER PRIMARY KEY, V);"); }
    // Stores one value and reads back the row holding it.
    Rows stored(const Value& v) {
        db.execute("INSERT INTO T (V) VALUES (?)", {v});
        // Looking up last_insert_id finds exactly the row just inserted, even after earlier
        // stores. The Rows come back positioned on that row.
        Rows rows = db.query("SELECT ID, V FROM T WHERE ID = ?", {db.last_insert_id()});
        EXPECT_TRUE(rows.next());
        return rows;
    }

    TempDir dir;
    Database db{dir / "DATA.mdb", OpenMode::Create};
};

TEST_F(Values, NullZeroAndEmptyTextStayDistinct) {
    // The three parameters bind in order to the three placeholders.
    db.execute("INSERT INTO T (ID, V) VALUES (1, ?), (2, ?), (3, ?)", {Null{}, std::int64_t{0}, std::string()});

    // The shell sees three different storage classes.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT ID, typeof(V) FROM T ORDER BY ID"), "1|null\n2|integer\n3|text\n");

    struct Case {
        std::int64_t id;
        bool null;
        Value value;
        std::optional<std::int64_t> opt_integer;
        std::optional<std::string> opt_text;
    };
    // For the empty text the integer reading is not checked (skipped below).
    const Case cases[] = {
        {1, true, Null{}, std::nullopt, std::nullopt},
        {2, false, std::int64_t{0}, 0, "0"},
        {3, false, std::string(), std::nullopt /* not read */, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Rows rows = db.query("SELECT V FROM T WHERE ID = ?", {c.id});
        ASSERT_TRUE(rows.next());
        const Row& row = rows.row();
        EXPECT_EQ(row.is_null("V"), c.null);
        // Values compare by kind as well as content, so Null, 0 and "" must all differ.
        EXPECT_EQ(row.value("V"), c.value);
        EXPECT_EQ(row.opt_text("V"), c.opt_text);
        if (c.id != 3) {
            EXPECT_EQ(row.opt_integer("V"), c.opt_integer);
        }
        // The plain readers fold Null into the empty value.
        if (c.null) {
            EXPECT_EQ(row.integer("V"), 0);
            EXPECT_EQ(row.real("V"), 0.0);
            EXPECT_EQ(row.text("V"), "");
        }
    }
}

TEST_F(Values, ColumnNamesCompareCaseInsensitively) {
    db.execute("INSERT INTO T (ID, V) VALUES (7, 'x')");
    // The alias is mixed case. Lookups in any case find it, while column_name returns it as
    // written.
    Rows rows = db.query("SELECT ID, V AS Tokui_Name FROM T");
    ASSERT_TRUE(rows.next());
    for (const char* name : {"Tokui_Name", "TOKUI_NAME", "tokui_name", "tOkUi_NaMe"})
        EXPECT_EQ(rows.row().text(name), "x") << name;
    EXPECT_EQ(rows.row().integer("id"), 7);
    EXPECT_TRUE(rows.row().has_column("TOKUI_name"));
    // A prefix of a name does not match: names compare whole.
    EXPECT_FALSE(rows.row().has_column("Tokui"));
    EXPECT_EQ(rows.row().column_count(), 2);
    // Columns count from 0, so ID is 0 and the alias is 1.
    EXPECT_EQ(rows.row().column_name(1), "Tokui_Name");
}

TEST_F(Values, UnknownColumnNamesTheColumnAndTheStatement) {
    db.execute("INSERT INTO T (V) VALUES (1)");
    Rows rows = db.query("SELECT V FROM T");
    ASSERT_TRUE(rows.next());
    try {
        // The error carries the missing name, the SQL text and the file's path.
        rows.row().integer("NO_SUCH");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_THAT(e.what(), HasSubstr("NO_SUCH"));
        EXPECT_THAT(e.what(), HasSubstr("SELECT V FROM T"));
        EXPECT_EQ(e.file(), db.file());
    }
    // With one column, 1 is past the end and -1 before the start; both throw.
    EXPECT_THROW(rows.row().value(1), DbError);
    EXPECT_THROW(rows.row().value(-1), DbError);
}

TEST_F(Values, HostileTextIsStoredVerbatim) {
    // Pasted into SQL, this text would end the statement and drop T. Bound as a parameter, it is
    // plain data.
    const std::string hostile = "'; DROP TABLE T; --";
    const std::string tricky = "a\"b'c\\d%_?:1 \xE3\x81\x8B\xEF\xBD\xB6\xEF\xBE\x9E";  // quotes, wildcards, かｶﾞ
    for (const std::string& text : {hostile, tricky}) {
        Rows rows = stored(text);
        EXPECT_EQ(rows.row().text("v"), text);
    }
    // Both values are in the file byte for byte, and the table is still there.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT V FROM T ORDER BY ID"), hostile + "\n" + tricky + "\n");
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM sqlite_master WHERE name = 'T'"), "1\n");

    // A hostile value as a search key finds exactly its row.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE V = ?", {hostile}), Value(std::int64_t{1}));
}

TEST_F(Values, TextWithEmbeddedNulKeepsItsLength) {
    // The length is given explicitly because the literal alone would stop at the NUL.
    const std::string text("a\0b", 3);
    Rows rows = stored(text);
    EXPECT_EQ(rows.row().text("V"), text);
    // Casting to BLOB counts bytes; SQLite's length of text stops at the first NUL.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT length(CAST(V AS BLOB)) FROM T"), "3\n");
}

TEST_F(Values, BlobsRoundTripIncludingEmptyAndZeroBytes) {
    Blob binary;
    // The cast wraps modulo 256; for example, i = 37 gives 259, which becomes 3. Since 7 and 256
    // share no factor, every byte value appears twice in the 512.
    for (int i = 0; i < 512; ++i) binary.push_back(static_cast<unsigned char>(i * 7));
    const Blob cases[] = {Blob{}, Blob{0, 0, 0}, binary};
    for (const Blob& blob : cases) {
        SCOPED_TRACE(blob.size());
        Rows rows = stored(blob);
        // An empty blob is still a blob, not a Null.
        EXPECT_FALSE(rows.row().is_null("V"));
        EXPECT_EQ(rows.row().value("V"), Value(blob));
    }
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT typeof(V), length(V) FROM T ORDER BY ID"), "blob|0\nblob|3\nblob|512\n");
    // IDs are given 1, 2, 3 in insertion order, so ID 2 holds the three zero bytes.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT hex(V) FROM T WHERE ID = 2"), "000000\n");
}

TEST_F(Values, NumbersKeepTheirFullRange) {
    const std::int64_t big[] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                4'294'967'296LL /* past 32 bits */};
    for (std::int64_t v : big) {
        Rows rows = stored(v);
        EXPECT_EQ(rows.row().integer("V"), v);
        // The text of an integer is its decimal form; for example, the minimum gives
        // "-9223372036854775808".
        EXPECT_EQ(rows.row().text("V"), std::to_string(v));
    }
    Rows rows = stored(0.1);
    // The value is compared exactly: 0.1 must come back bit for bit. Its text is the short form
    // "0.1".
    EXPECT_EQ(rows.row().real("V"), 0.1);
    EXPECT_EQ(rows.row().text("V"), "0.1");
    EXPECT_EQ(rows.row().value("V"), Value(0.1));
}

TEST_F(Values, ConversionsNeverGuess) {
    struct Case {
        Value stored;
        std::optional<std::int64_t> integer;  // nullopt: integer() refuses
        std::optional<double> real;           // nullopt: real() refuses
    };
    // A real becomes an integer only when it is whole and in range: 3.0 gives 3, while 2.5 and
    // 1e30 (past about 9.2e18) are refused. Text must parse entirely, so "12abc" and "" are
    // refused, as are blobs.
    const Case cases[] = {
        {std::int64_t{42}, 42, 42.0},
        {3.0, 3, 3.0},
        {2.5, std::nullopt, 2.5},  // a fraction is not silently cut
        {1e30, std::nullopt, 1e30},
        {std::string("123"), 123, 123.0},
        {std::string("-7"), -7, -7.0},
        {std::string("1.5"), std::nullopt, 1.5},
        {std::string("12abc"), std::nullopt, std::nullopt},
        {std::string(""), std::nullopt, std::nullopt},
        {Blob{1, 2}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Rows rows = stored(c.stored);
        const Row& row = rows.row();
        // Each case is traced by its text reading.
        SCOPED_TRACE(row.text("V"));
        if (c.integer) {
            EXPECT_EQ(row.integer("V"), *c.integer);
        } else {
            EXPECT_THROW(row.integer("V"), DbError);
        }
        if (c.real) {
            EXPECT_EQ(row.real("V"), *c.real);
        } else {
            EXPECT_THROW(row.real("V"), DbError);
        }
        // Reading as text does not change what later reads see.
        EXPECT_EQ(row.value("V"), c.stored);
    }
}

TEST_F(Values, ParametersFromAVector) {
    const std::vector<Value> params = {std::int64_t{5}, std::string("five")};
    // execute returns the number of rows changed, here 1.
    EXPECT_EQ(db.execute("INSERT INTO T (ID, V) VALUES (?, ?)", params), 1);
    const std::vector<Value> key = {std::int64_t{5}};
    // The parameters come from a named vector rather than a braced list.
    Rows rows = db.query("SELECT V FROM T WHERE ID = ?", key);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.row().text("V"), "five");
}

}  // namespace
