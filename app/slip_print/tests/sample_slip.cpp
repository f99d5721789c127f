/*
 * Builds a sample shop slip as maps from column name to database value, then writes it into a
 * database file. Sample_Slip fills one header row and `lines` item rows that share the slip
 * number. Store_Slip inserts the header into T_URIAGE and each line into T_URIAGES, one
 * parameterised INSERT per row.
 */
#include "sample_slip.h"

namespace slip_print_test {

namespace db = platform::db;

Slip Sample_Slip(std::int64_t dno, int lines) {
    Slip s;
    // Header totals scale with `lines`: for 3 lines SHOKEI is 3000, TAX 150 and TOTAL 3150,
    // matching three lines with KIN 1000 each.
    s.header = {{"DNO", dno},
                {"URKBN", std::int64_t{0}},
                {"TDCD", std::int64_t{0}},
                {"TDNAME", std::string("山田花子")},
                {"TDZIP", std::string("812-0011")},
                {"TDADDR", std::string("福岡市博多区博多駅前1-1-1")},
                {"TDTEL1", std::string("092")},
                {"TDTEL2", std::string("123")},
                {"TDTEL3", std::string("4567")},
                {"CNCD", std::int64_t{0}},
                {"CNNAME", std::string("鈴木一郎")},
                {"CNZIP", std::string("060-0001")},
                {"CNADDR", std::string("札幌市中央区北一条西2-3")},
                {"CNTEL1", std::string("011")},
                {"CNTEL2", std::string("222")},
                {"CNTEL3", std::string("3333")},
                {"KSHOHO", std::int64_t{0}},
                {"HINSHU", std::int64_t{1}},
                {"YOTO", std::int64_t{1}},
                {"HINMEI", std::string("アレンジメント")},
                {"SHOKEI", std::int64_t{1000 * lines}},
                {"TAX", std::int64_t{50 * lines}},
                {"TOTAL", std::int64_t{1050 * lines}},
                {"HTDATE", std::string("2010-03-20")},
                {"HTTIME", std::string("午前中")},
                {"FDBUN", std::string("お誕生日おめでとう")},
                {"BIKO", std::string("玄関前に置く")}};
    // EDA runs from 1 to `lines` and SHCD from 101; with `lines` at zero or below the slip has a
    // header only.
    for (int i = 1; i <= lines; ++i)
        s.lines.push_back({{"DNO", dno},
                           {"EDA", std::int64_t{i}},
                           {"SHCD", std::int64_t{100 + i}},
                           {"SHNAME", "品物" + std::to_string(i)},
                           {"SU", std::int64_t{1}},
                           {"TANI", std::int64_t{1}},
                           {"TANKA", std::int64_t{1000}},
                           {"KIN", std::int64_t{1000}}});
    return s;
}

namespace {

// Columns and "?" marks are built in the map's key order, so each bound value lines up with its
// column; table and column names go into the SQL text as they are.
void insert(db::Database& file, const std::string& table, const std::map<std::string, db::Value>& row) {
    std::string columns, marks;
    std::vector<db::Value> values;
    for (const auto& [column, value] : row) {
        columns += (columns.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    file.execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values);
}

}  // namespace

void Store_Slip(const std::string& file, const Slip& slip) {
    db::Database data(file);
    // The header row is inserted before its lines.
    insert(data, "T_URIAGE", slip.header);
    for (const auto& line : slip.lines) insert(data, "T_URIAGES", line);
}

}  // namespace slip_print_test
