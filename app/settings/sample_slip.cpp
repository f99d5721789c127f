// The sample slip of the layout test print.
#include <map>

#include "app/settings/layout_test_print.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The sample company, orderer and destination of every test print.
constexpr const char* Company = "株式会社オルバ商事";
// The leading full-width space is part of the sample text.
constexpr const char* Department = "　総務部　花子様";
constexpr const char* Zip = "060-0001";
constexpr const char* Second_Zip = "060-0042";
constexpr const char* Address = "北海道札幌市中央区北一条西１－１";
constexpr const char* Building = "　オルバビル３Ｆ";
// The three parts of the sample phone number, used for both the destination and the orderer.
constexpr const char* Tel[3] = {"011", "1234", "5678"};

constexpr const char* Goods = "お誕生日アレンジメント";
constexpr int Sample_Lines = 5;

using Columns = std::map<std::string, db::Value, std::less<>>;

// The header's values by column; every other column is Null.
Columns header(Sample_Slip_Kind kind, std::int64_t dno, const Date& today) {
    // The pattern kind gets code 0 for the destination and the orderer; the other kind gets
    // 999999.
    const bool pattern = kind == Sample_Slip_Kind::Pattern;
    const std::int64_t code = pattern ? 0 : 999999;
    // One date text serves as both JCDATE and HTDATE.
    const std::string day = Date_Db_Text(today);
    // The amounts agree: SHOKEI 23810 plus TAX 1190 gives TOTAL 25000, which also equals KZGAKU
    // and the five lines of 5000 each.
    Columns c{
        {"DNO", dno},
        {"NEN", std::int64_t{static_cast<int>(today.year())}},
        {"URKBN", std::int64_t{0}},
        {"TDCD", code},
        {"TDNAME", std::string(Company)},
        {"TDZIP", std::string(pattern ? Zip : Second_Zip)},
        {"TDADDR", std::string(Address)},
        {"TDTEL1", std::string(Tel[0])},
        {"TDTEL2", std::string(Tel[1])},
        {"TDTEL3", std::string(Tel[2])},
        {"CNCD", code},
        {"CNNAME", std::string(Company) + "\r\n" + Department},
        {"CNZIP", std::string(Zip)},
        {"CNADDR", pattern ? std::string(Address) + Building : std::string(Address)},
        {"CNTEL1", std::string(Tel[0])},
        {"CNTEL2", std::string(Tel[1])},
        {"CNTEL3", std::string(Tel[2])},
        {"KSHOHO", std::int64_t{1}},
        {"HINSHU", std::int64_t{10}},
        {"YOTO", std::int64_t{10}},
        {"HINMEI", std::string(Goods)},
        {"SHOKEI", std::int64_t{23810}},
        {"KZGAKU", std::int64_t{25000}},
        {"TAX", std::int64_t{1190}},
        {"TOTAL", std::int64_t{25000}},
        {"JCDATE", day},
        {"HTDATE", day},
        {"HTFLG", std::int64_t{0}},
        {"SNO", std::int64_t{0}},
        {"NNO", std::int64_t{0}},
        {"TNO", std::int64_t{0}},
        {"ONO", std::string("123456")},
        {"BIKO", std::string("備考が印刷されます。")},
        {"UCHINO", std::int64_t{0}},
        {"SORT1", std::int64_t{0}},
    };
    // Only the pattern kind fills the time, message and three remark columns; for the other kind
    // they stay Null.
    if (pattern) {
        c["HTTIME"] = std::string("午前中");
        c["FDBUN"] = std::string("お誕生日おめでとう！\r\nもうこんなに大きくなったんですね。");
        c["TOKI1"] = std::string("赤を基本としてお願いします。");
        c["TOKI2"] = std::string("バラを多めに入れてください。");
        c["TOKI3"] = std::string("黄色は使用しないで下さい。");
    }
    return c;
}

// Each sample line is one item at 5000, so the five lines add up to 25000.
Columns line(std::int64_t dno, int eda) {
    return {{"DNO", dno},
            {"EDA", std::int64_t{eda}},
            {"SHCD", std::int64_t{0}},
            {"SHNAME", std::string(Goods)},
            {"SU", std::int64_t{1}},
            {"TANI", std::int64_t{1}},
            {"TANKA", std::int64_t{5000}},
            {"KIN", std::int64_t{5000}},
            {"KZKBN", std::int64_t{0}}};
}

std::vector<std::string> columns_of(db::Database& d, const std::string& table) {
    std::vector<std::string> names;
    for (const db::Row& r : d.query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table}))
        names.push_back(r.text("name"));
    return names;
}

// One row with a value for every column of the table, by name: a file whose
// columns stand in another order, or that has more of them, still gets the
// sample in the right places.
void insert(db::Database& d, const std::string& table, const std::vector<std::string>& columns, const Columns& values) {
    std::string names, marks;
    std::vector<db::Value> params;
    for (const std::string& column : columns) {
        // Names are double-quoted, so any column name the table reports is usable as an
        // identifier.
        names += (names.empty() ? "\"" : ", \"") + column + "\"";
        marks += marks.empty() ? "?" : ", ?";
        const auto found = values.find(column);
        // A column the sample does not name is bound as Null.
        params.push_back(found != values.end() ? found->second : db::Value{db::Null{}});
    }
    d.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", params);
}

}  // namespace

// The number is kno, then yymm, then 9999. yymm is the last two digits of the year times 100 plus
// the month. For March of a year ending in 07, yymm is 703 and loses its leading zero, so kno 12
// gives 127039999.
std::int64_t Sample_Slip_Number(int kno, const Date& today) {
    const int yymm =
        static_cast<int>(today.year()) % 100 * 100 + static_cast<int>(static_cast<unsigned>(today.month()));
    return std::stoll(std::to_string(kno) + std::to_string(yymm) + "9999");
}

void Sample_Slip_Write(db::Database& temp, Sample_Slip_Kind kind, int kno, const Date& today) {
    // One number for the header and its lines, even across midnight at a month's end.
    const std::int64_t dno = Sample_Slip_Number(kno, today);
    // Both column lists are read once, before the transaction, and reused for every insert.
    const std::vector<std::string> slip_columns = columns_of(temp, "T_URIAGE");
    const std::vector<std::string> line_columns = columns_of(temp, "T_URIAGES");
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    // Both tables are emptied first, so after the commit the sample slip is the only slip they
    // hold.
    temp.execute("DELETE FROM T_URIAGE");
    temp.execute("DELETE FROM T_URIAGES");
    insert(temp, "T_URIAGE", slip_columns, header(kind, dno, today));
    // The lines take EDA 1 to 5 under the header's number.
    for (int eda = 1; eda <= Sample_Lines; ++eda) insert(temp, "T_URIAGES", line_columns, line(dno, eda));
    tx.commit();
}

}  // namespace orvane
