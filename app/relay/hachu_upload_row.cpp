/*
 * Builds the row of named column values for one relay slip from its T_URIAGE row and its lines,
 * and reads a slip afresh by number so the row can be built again at send time. Small helpers
 * clean texts, strip hyphens, cut names to the site's length and take the tax out of amounts.
 * line_values runs a second query on the same database for the goods and expenses lines.
 * Hachu_Upload_Value looks up a column of a built row by name.
 */
#include "app/relay/hachu_upload_row.h"

#include "app/core/accounting/tax.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "app/relay/jftd_formats.h"
#include "app/relay/jftd_text_clean.h"
#include "platform/db/identifier.h"
#include "platform/forms/box_characters.h"
#include "platform/text/width.h"

namespace orvane {

namespace db = platform::db;

namespace {

constexpr int Name_Characters = 100;

// A name as the site takes it: at most its first Name_Characters
// characters, whole visible ones.
std::string left_characters(const std::string& name) { return platform::forms::box_left(name, Name_Characters); }

Value column(const db::Row& row, std::string_view name) { return From_Db(row.value(name)); }

std::string without_hyphens(std::string text) {
    std::erase(text, '-');
    return text;
}

// A postal code without its hyphen; Null (the column's default) when blank.
db::Value zip_of(const Value& zip) {
    // A blank code is sent as Null, not as an empty text; otherwise "123-4567" goes out as
    // "1234567".
    if (Is_Blank(zip)) return db::Null{};
    return without_hyphens(Value_Text(zip));
}

// The goods quantity, net amount, unit and relay expenses of a slip, from
// its goods line (1) and expenses line (3). A slip with neither sends its
// subtotal as one piece.
struct Line_Values {
    // These defaults stand when the slip has no goods line: one piece with unit "001", amount and
    // expenses 0.
    std::int64_t su = 1;
    Currency kin = 0;
    std::string tani = "001";
    Currency shokeihi = 0;
};

Currency net_of(Currency gross) { return gross - Tax_Calc(gross, Tax_Inside_Gross); }

// The lines come in EDA order, so the goods line (1) is handled before the expenses line (3). The
// goods amount is sent net of the tax inside it, while the expenses amount goes out as stored. The
// subtotal fallback applies only when the query returns no line at all, not when just one of the
// two is there.
Line_Values line_values(db::Database& data, std::int64_t dno, Currency shokei) {
    Line_Values v;
    bool any = false;
    for (const db::Row& line : data.query(
             "SELECT EDA, SU, KIN, TANI FROM T_URIAGES WHERE DNO = ? AND (EDA = 1 OR EDA = 3) ORDER BY EDA", {dno})) {
        any = true;
        if (line.integer("EDA") == 1) {
            v.su = line.integer("SU");
            v.kin = net_of(line.integer("KIN"));
            v.tani = Jftd_Code_Text(column(line, "TANI"), 3);
        } else {
            v.shokeihi = line.integer("KIN");
        }
    }
    if (!any) v.kin = net_of(shokei);
    return v;
}

}  // namespace

Hachu_Upload_Row Hachu_Upload_Row_Of(db::Database& data, const db::Row& slip, const std::string& today) {
    const std::int64_t dno = slip.integer("DNO");
    const std::int64_t uchino = slip.integer("UCHINO");  // Null reads as 0: the slip is its own group
    const Value youcd = column(slip, "YOUCD");
    // The subtotal is used only for a slip that has neither a goods nor an expenses line.
    const Line_Values lines = line_values(data, dno, slip.integer("SHOKEI"));
    const db::Value none = db::Null{};
    // KANRINO groups slips. A slip whose UCHINO is 0 or Null is its own group, so slip 500 without
    // UCHINO gets 500, and slip 501 with UCHINO 500 also gets 500. Youcd loses its hyphens like
    // the postal codes, and a blank one goes as Null. The expenses go as decimal text while SU and
    // KIN stay integers. CDNO and SSDATE pass through untouched, so the list can tell whether the
    // site already holds the slip.
    return {
        {"FLG", std::int64_t{-1}},
        {"HFLG", std::int64_t{1}},
        {"MECD", System_Rec.MECD},
        {"ORDNO", dno},
        {"KANRINO", uchino == 0 ? dno : uchino},
        {"UTDATE", today},
        {"Tanto", none},
        {"TZIP", zip_of(column(slip, "TDZIP"))},
        {"TTEL", Tel_Join(column(slip, "TDTEL1"), column(slip, "TDTEL2"), column(slip, "TDTEL3"))},
        {"Ttel2", none},
        {"TADDR", Jftd_Text_Clean(column(slip, "TDADDR"))},
        {"TNAME", left_characters(Jftd_Text_Clean(column(slip, "TDNAME")))},
        {"Tkana", none},
        {"Tsex", "004"},
        {"Told", "999"},
        {"Htdatef", slip.value("HTDATE")},
        {"Htdatet", ""},
        {"HTTIME", Value_Text(Null_Conv(platform::text::to_wide(slip.text("HTTIME")), std::string()))},
        {"SETAI", none},
        {"CZIP", zip_of(column(slip, "CNZIP"))},
        {"CAddr", Jftd_Text_Clean(column(slip, "CNADDR"))},
        {"CName", left_characters(Jftd_Text_Clean(column(slip, "CNNAME")))},
        {"Ckana", none},
        {"CTEL", Tel_Join(column(slip, "CNTEL1"), column(slip, "CNTEL2"), column(slip, "CNTEL3"))},
        {"Ctel2", none},
        {"Cmail", slip.value("CNMAIL")},
        {"MFLG", "1"},
        {"Csex", "004"},
        {"Cold", "999"},
        {"JHKBN", "999"},
        {"SKEITAI1", "001"},
        {"HINMEI1", none},
        {"SGUIDO1", none},
        {"HINSHU1", Jftd_Code_Text(column(slip, "HINSHU"), 3)},
        {"OHINSHU1", none},
        {"YOTO", Jftd_Code_Text(column(slip, "YOTO"), 2)},
        {"YOTONM", slip.value("YOTONM")},
        {"Msgcd", "999"},
        {"Msg", Jftd_Text_Clean(column(slip, "FDBUN"))},
        {"BIKO", Jftd_Text_Clean(column(slip, "BIKO"))},
        {"Youcd",
         Is_Blank(youcd) ? none : db::Value(Value_Text(Null_Conv(without_hyphens(Value_Text(youcd)), std::string())))},
        {"SU", lines.su},
        {"KIN", lines.kin},
        {"TANI", lines.tani},
        {"FUTAN", std::int64_t{0}},
        {"shokeihi", std::to_string(lines.shokeihi)},
        {"CDNO", slip.value("CDNO")},
        {"SSDATE", slip.value("SSDATE")},
    };
}

// The slip is read with Hachu_Slip_Select, so YOTONM is joined in just as for the first build.
// found is set by any row returned. The row is built only when URKBN is non-zero, so an own-shop
// slip leaves row empty.
Hachu_Slip_Now Hachu_Slip_Now_Read(db::Database& data, std::int64_t dno, const std::string& today) {
    Hachu_Slip_Now now;
    for (const db::Row& slip : data.query(std::string(Hachu_Slip_Select) + "WHERE T_URIAGE.DNO = ?", {dno})) {
        now.found = true;
        now.relay = slip.integer("URKBN") != 0;
        if (now.relay) now.row = Hachu_Upload_Row_Of(data, slip, today);
    }
    return now;
}

// Searches the row in its order, and the first name that db::same_name matches wins. The Null for
// an absent column is a function-local static so the returned reference stays valid after the
// call. A found value's reference lives only as long as row.
const db::Value& Hachu_Upload_Value(const Hachu_Upload_Row& row, std::string_view column) {
    static const db::Value none = db::Null{};
    for (const auto& [name, value] : row)
        if (db::same_name(name, column)) return value;
    return none;
}

}  // namespace orvane
