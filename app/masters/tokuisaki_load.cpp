#include "app/masters/tokuisaki_load.h"

#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/values/value_routines.h"

namespace orvane {
namespace db = platform::db;

namespace {

// The customer with the names of its collection, billing and tax methods,
// its closing day's label and its layout pattern's name. A pattern has one
// row per printed copy, so its name is taken once per pattern.
constexpr const char* kCustomerSelect =
    "SELECT M_TOKUISAKI.*, M_SKHOHO.SKHOHONM, M_KZHOHO.KZHOHONM, M_KSHOHO.KSHOHONM, M_SIME.BIKO, "
    "M_NOHINSHO.PTNNAME "
    "FROM M_TOKUISAKI "
    "LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO "
    "LEFT JOIN M_KZHOHO ON M_TOKUISAKI.KZHOHO = M_KZHOHO.KZHOHO "
    "LEFT JOIN M_KSHOHO ON M_TOKUISAKI.KSHOHO = M_KSHOHO.KSHOHO "
    "LEFT JOIN M_SIME ON M_TOKUISAKI.SIME = M_SIME.SIME "
    "LEFT JOIN (SELECT PTNNO, MIN(PTNNAME) AS PTNNAME FROM M_SYSTEM_NOHINSHO_N GROUP BY PTNNO) AS M_NOHINSHO "
    "ON M_TOKUISAKI.PTNNO = M_NOHINSHO.PTNNO ";

// The name of layout pattern 1, the default of a customer's pattern name.
std::string first_pattern_name(db::Database& d) {
    for (const db::Row& r : d.query("SELECT PTNNAME FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 1 LIMIT 1"))
        return Value_Text(Null_Conv(From_Db(r.value("PTNNAME")), std::string()));
    return {};
}

// A text column: trimmed, "" for Null or blank.
std::string text_of(const db::Row& r, const char* column) {
    return Value_Text(Null_Conv(From_Db(r.value(column)), std::string()));
}

// A number column, 0 for Null.
std::int64_t number_of(const db::Row& r, const char* column) { return To_Long(From_Db(r.value(column))); }

void fill_record(Tokuisaki_Record& t, const db::Row& r, const std::string& pattern1_name) {
    t.TSNAME = text_of(r, "TSNAME");
    t.TSKANA = text_of(r, "TSKANA");
    t.TSZIP = text_of(r, "TSZIP");
    t.TSADDR = text_of(r, "TSADDR");
    t.TSTEL1 = text_of(r, "TSTEL1");
    t.TSTEL2 = text_of(r, "TSTEL2");
    t.TSTEL3 = text_of(r, "TSTEL3");
    t.KOZA = text_of(r, "KOZA");
    t.MAIL = text_of(r, "MAIL");
    t.INITZANFLG = text_of(r, "INITZANFLG");
    t.COMMENT = text_of(r, "COMMENT");
    t.KSHOHO = static_cast<int>(number_of(r, "KSHOHO"));
    t.SKHOHO = static_cast<int>(number_of(r, "SKHOHO"));
    t.KZHOHO = static_cast<int>(number_of(r, "KZHOHO"));
    t.SIME = static_cast<int>(number_of(r, "SIME"));
    t.KSHOHONM = text_of(r, "KSHOHONM");
    t.SKHOHONM = text_of(r, "SKHOHONM");
    t.KZHOHONM = text_of(r, "KZHOHONM");
    t.SIME_BIKO = text_of(r, "BIKO");
    t.INITZAN = number_of(r, "InitZan");
    t.ZAN = To_Currency(From_Db(r.value("ZAN")));
    t.PTNNO = r.is_null("PTNNO") ? 1 : static_cast<int>(number_of(r, "PTNNO"));
    t.PTNNAME = Value_Text(Null_Conv(From_Db(r.value("PTNNAME")), pattern1_name));
    t.KSITE = static_cast<int>(number_of(r, "KSITE"));
}

}  // namespace

bool Tokuisaki_Is_Free(std::int64_t code) {
    if (code == 0) return false;
    return !Data_Db().scalar("SELECT 1 FROM M_TOKUISAKI WHERE TSCD = ?", {code}).has_value();
}

void Tokuisaki_Load(std::int64_t code) {
    Tokuisaki_Rec_Clear();
    if (code == 0) return;
    db::Database& d = Data_Db();
    const std::string pattern1 = first_pattern_name(d);
    for (const db::Row& r : d.query(std::string(kCustomerSelect) + "WHERE M_TOKUISAKI.TSCD = ?", {code})) {
        Tokuisaki_Rec.Found = -1;
        Tokuisaki_Rec.TSCD = code;
        fill_record(Tokuisaki_Rec, r, pattern1);
        break;
    }
}

void Tokuisaki_Load_By_Tel(const std::string& tel1, const std::string& tel2, const std::string& tel3) {
    Tokuisaki_Rec_Clear();
    db::Database& d = Data_Db();
    const std::string pattern1 = first_pattern_name(d);

    std::string where;
    std::vector<db::Value> params;
    const std::pair<const char*, const std::string*> parts[] = {
        {"M_TOKUISAKI.TSTEL1", &tel1}, {"M_TOKUISAKI.TSTEL2", &tel2}, {"M_TOKUISAKI.TSTEL3", &tel3}};
    for (const auto& [column, part] : parts) {
        if (part->empty()) continue;
        where += where.empty() ? "WHERE " : " AND ";
        where += std::string(column) + " = ?";
        params.emplace_back(*part);
    }

    // Two rows are enough to know that the number is not one customer's.
    db::Rows rows = d.query(std::string(kCustomerSelect) + where + " LIMIT 2", params);
    if (!rows.next()) return;
    Tokuisaki_Record loaded = Tokuisaki_Rec;
    loaded.TSCD = rows.row().integer("TSCD");
    fill_record(loaded, rows.row(), pattern1);
    if (rows.next()) return;  // several customers: none is meant, the record stays cleared
    loaded.Found = -1;
    Tokuisaki_Rec = loaded;
}

}  // namespace orvane
