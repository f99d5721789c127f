/*
 * Prepares a program folder connected to its databases for the customer tests, and resets the
 * screen hooks afterwards. The SQL helpers close the program's own connections before each sqlite3
 * script, then split its output into one string per line.
 */
#include "app/masters/tests/masters_fixture.h"

#include <sstream>

#include "app/core/program/startup.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/tokuisaki_ment_open.h"

namespace masters_test {

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        // Each single quote is doubled, so O'Neil becomes 'O''Neil'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

void MastersTest::SetUp() {
    ProgramFolder::SetUp();
    // DB_Connect runs only after the base SetUp has built the folder; a failed connection stops
    // the test here.
    ASSERT_TRUE(orvane::DB_Connect());
}

void MastersTest::TearDown() {
    // Empty functions clear any hooks a test installed, so none carries over into the next test.
    orvane::Set_Tokuisaki_Ment_Show({});
    orvane::Set_Motocho_Data_Create({});
    orvane::Set_Tokuisaki_Update_Show({});
    ProgramFolder::TearDown();
}

std::string MastersTest::data_sql(const std::string& script) {
    orvane::Close_Databases();
    return sql(data_mdb(), script);
}

std::string MastersTest::old_sql(const std::string& script) {
    orvane::Close_Databases();
    return sql(old_mdb(), script);
}

namespace {
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The last line needs no newline, and empty output gives no rows.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

std::vector<std::string> MastersTest::data_rows(const std::string& query) { return lines_of(data_sql(query)); }

std::vector<std::string> MastersTest::old_rows(const std::string& query) { return lines_of(old_sql(query)); }

void MastersTest::add_customer(std::int64_t code, std::string_view name, std::string_view extra_columns,
                               std::string_view extra_values) {
    std::string columns = "TSCD, TSNAME";
    std::string values = std::to_string(code) + ", " + quoted(name);
    if (!extra_columns.empty()) {
        columns += ", " + std::string(extra_columns);
        // Only the name is quoted here; extra_values go into the statement exactly as given.
        values += ", " + std::string(extra_values);
    }
    data_sql("INSERT INTO M_TOKUISAKI (" + columns + ") VALUES (" + values + ");");
}

}  // namespace masters_test
