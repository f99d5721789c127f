/*
 * Answers a lookup of a code in DATA.mdb by running the query for its kind and writing the columns
 * into the shared Master_Result slots. Master_Get checks the fixed kinds first, then the table of
 * code masters, and throws for any other kind. Each query binds the code through code_number, so
 * text is reduced to its leading number before it reaches the statement. Values are converted with
 * From_Db, and with Null_Conv where a slot wants text. Some lookups clear slots when nothing is
 * found; others leave them as they were.
 */
#include "app/core/data/master_lookup.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

using platform::db::Database;
using platform::db::Row;

// Pairs a kind with a fixed statement, so only these statements can run.
struct Code_Master {
    std::string_view kind;
    std::string_view sql;  // the name column comes back as NM
};

// The code masters a lookup may name; the kind never reaches the statement
// text, so no caller can make it read another table.
constexpr Code_Master kCodeMasters[] = {
    {"KSHOHO", "SELECT KSHOHONM AS NM FROM M_KSHOHO WHERE KSHOHO = ?"},
    {"KZHOHO", "SELECT KZHOHONM AS NM FROM M_KZHOHO WHERE KZHOHO = ?"},
    {"SKHOHO", "SELECT SKHOHONM AS NM FROM M_SKHOHO WHERE SKHOHO = ?"},
    {"URKBN", "SELECT URKBNNM AS NM FROM M_URKBN WHERE URKBN = ?"},
    {"KZKBN", "SELECT KZKBNNM AS NM FROM M_KZKBN WHERE KZKBN = ?"},
    {"HINSHU", "SELECT HINSHUNM AS NM FROM M_HINSHU WHERE HINSHU = ?"},
    {"YOTO", "SELECT YOTONM AS NM FROM M_YOTO WHERE YOTO = ?"},
    {"TANI", "SELECT TANINM AS NM FROM M_TANI WHERE TANI = ?"},
    {"NYHOHO", "SELECT NYHOHONM AS NM FROM M_NYHOHO WHERE NYHOHO = ?"},
};

// The leading number of the code's text, as the number it is.
platform::db::Value code_number(const Value& code) {
    const double n = Leading_Number(Value_Text(code));
    // A whole value below 9.0e15 fits a double exactly and binds as int64; otherwise the double is
    // bound. For example, "12abc" binds 12, and "1.5" binds 1.5.
    if (n == std::trunc(n) && std::fabs(n) < 9.0e15) return static_cast<std::int64_t>(n);
    return n;
}

Value as_stored(const Row& row, std::string_view column) { return From_Db(row.value(column)); }
// Same value as as_stored, with Null replaced by "".
Value as_text(const Row& row, std::string_view column) { return Null_Conv(as_stored(row, column), ""); }

bool get_closing_day(Database& db, const Value& code) {
    // CHECK is quoted because it is an SQL keyword; only rows with a nonzero CHECK count.
    auto rows = db.query(R"(SELECT SIME, BIKO FROM M_SIME WHERE SIME = ? AND "CHECK" <> 0)", {code_number(code)});
    if (!rows.next()) {
        Master_Result[0] = std::string();
        Master_Result[1] = std::string();
        return false;
    }
    Master_Result[0] = as_stored(rows.row(), "SIME");
    Master_Result[1] = as_stored(rows.row(), "BIKO");
    return true;
}

// The product's unit and tax-class names are written only when those rows
// exist; the product counts as found either way.
bool get_product(Database& db, const Value& code) {
    const std::string text = Trim_Text(Value_Text(code));
    // Refused before any query when Is_Numeric rejects the code or its trimmed text holds a comma;
    // Master_Result is then left untouched.
    if (!Is_Numeric(code) || text.find(',') != std::string::npos) return false;
    {
        // The block ends this result set before the unit and tax-class queries run.
        auto rows = db.query("SELECT * FROM M_SHOHIN WHERE SHCD = ?", {code_number(code)});
        if (!rows.next()) return false;
        const Row& row = rows.row();
        Master_Result[0] = as_stored(row, "SHCD");
        Master_Result[1] = as_text(row, "SHNAME");
        Master_Result[2] = as_text(row, "TANI");
        Master_Result[4] = as_text(row, "TANKA");
        Master_Result[5] = as_text(row, "KZKBN");
    }
    {
        // Uses slot 2, just written, through To_Long as the unit key; slot 3 keeps an earlier
        // lookup's value when no unit row matches.
        auto unit = db.query("SELECT TANINM FROM M_TANI WHERE TANI = ?", {To_Long(Master_Result[2])});
        if (unit.next()) Master_Result[3] = as_text(unit.row(), "TANINM");
    }
    auto tax_class = db.query("SELECT KZKBNNM FROM M_KZKBN WHERE KZKBN = ?", {To_Long(Master_Result[5])});
    if (tax_class.next()) Master_Result[6] = as_text(tax_class.row(), "KZKBNNM");
    return true;
}

bool get_customer(Database& db, const Value& code) {
    // The LEFT JOINs keep a customer found even without a matching method or closing day; those
    // names then come back as "". The alias gives the closing day's BIKO a name apart from the
    // customer's own columns.
    auto rows = db.query(
        "SELECT M_TOKUISAKI.*, M_SKHOHO.SKHOHONM, M_SIME.BIKO AS SIME_BIKO, M_KZHOHO.KZHOHONM, "
        "M_KSHOHO.KSHOHONM "
        "FROM M_TOKUISAKI "
        "LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO "
        "LEFT JOIN M_KZHOHO ON M_TOKUISAKI.KZHOHO = M_KZHOHO.KZHOHO "
        "LEFT JOIN M_KSHOHO ON M_TOKUISAKI.KSHOHO = M_KSHOHO.KSHOHO "
        "LEFT JOIN M_SIME ON M_TOKUISAKI.SIME = M_SIME.SIME "
        "WHERE M_TOKUISAKI.TSCD = ?",
        {code_number(code)});
    if (!rows.next()) return false;
    // A column's position here is its slot number, so reordering shifts the slots callers read.
    constexpr std::string_view kSlots[] = {
        "TSNAME", "TSZIP",    "TSADDR", "TSTEL1",   "TSTEL2", "TSTEL3", "SKHOHO",    "SKHOHONM",
        "KSHOHO", "KSHOHONM", "KZHOHO", "KZHOHONM", "SIME",   "ZAN",    "SIME_BIKO",
    };
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot)
        Master_Result[slot] = as_text(rows.row(), kSlots[slot]);
    return true;
}

bool get_destination(Database& db, const Value& code) {
    auto rows = db.query("SELECT * FROM M_TODOKE WHERE TDCD = ?", {code_number(code)});
    if (!rows.next()) return false;
    constexpr std::string_view kSlots[] = {"TDNAME", "TDZIP", "TDADDR", "TDTEL1", "TDTEL2", "TDTEL3", "TDBIKO"};
    for (std::size_t slot = 0; slot < std::size(kSlots); ++slot)
        Master_Result[slot] = as_text(rows.row(), kSlots[slot]);
    return true;
}

bool slip_exists(Database& db, const Value& code) {
    // True when any slip row has the number; no slot is written.
    return db.scalar("SELECT 1 FROM T_URIAGE WHERE DNO = ?", {code_number(code)}).has_value();
}

bool get_layout_pattern(Database& db, const Value& code) {
    auto rows =
        db.query("SELECT PTNNAME FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ? ORDER BY SEQNO LIMIT 1", {code_number(code)});
    if (!rows.next()) {
        Master_Result[0] = std::string();
        return false;
    }
    Master_Result[0] = as_text(rows.row(), "PTNNAME");
    return true;
}

bool get_code_name(Database& db, const Code_Master& master, const Value& code) {
    auto rows = db.query(master.sql, {code_number(code)});
    if (!rows.next()) {
        Master_Result[0] = std::string();
        return false;
    }
    Master_Result[0] = as_text(rows.row(), "NM");
    return true;
}

}  // namespace

bool Master_Get(std::string_view kind, const Value& code) {
    // A blank code counts as found without opening DATA.mdb.
    if (Is_Blank(code)) return true;
    Database& db = Data_Db();
    if (kind == "SIME") return get_closing_day(db, code);
    if (kind == "SHOHIN") return get_product(db, code);
    if (kind == "TOKUISAKI") return get_customer(db, code);
    if (kind == "TODOKE") return get_destination(db, code);
    if (kind == "URIAGE") return slip_exists(db, code);
    if (kind == "NOHINSHO") return get_layout_pattern(db, code);
    // The kinds are compared in table order; the first exact match runs.
    for (const Code_Master& master : kCodeMasters)
        if (master.kind == kind) return get_code_name(db, master, code);
    throw std::invalid_argument("Master_Get: unknown kind " + std::string(kind));
}

}  // namespace orvane
