/*
 * Prepares and prints relay order sheets through a work table in the Temp database. Juhachu_Build
 * empties W_JUHACHU and writes one row for the slip: its own columns, master names, shop values
 * from System_Rec and the amounts of its relay lines. Order_Sheet_Check and Order_Sheet_Pages both
 * read that table, so the build must come first. Order_Sheet_Check runs Shoguchi_Check over every
 * row. Order_Sheet_Pages prints one form page per row. Print_Order_Sheet runs the steps in that
 * order and then previews the written document.
 */
#include "app/slip_print/order_sheet.h"

#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_print/shoguchi_fill.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_queries.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

namespace db = platform::db;

// Goods codes compared with SHCD to find the fee line and the expenses line among a slip's item
// lines.
constexpr std::int64_t kFeeLine = 90996;
constexpr std::int64_t kExpensesLine = 90997;

// The amounts of the relay lines; the first rule that fits a line applies,
// a later line overwrites an earlier one.
struct Relay_Amounts {
    // Each amount starts as integer 0, so a slip lacking that line writes 0 rather than NULL.
    db::Value quantity = std::int64_t{0};
    db::Value goods = std::int64_t{0};
    db::Value fee = std::int64_t{0};
    db::Value expenses = std::int64_t{0};
};

// Because of the else-if chain, the line with EDA 1 is never read as a fee or expenses line, even
// if its code matches. When two lines match the same rule, the later one in query order wins.
Relay_Amounts read_relay_lines(db::Database& source, std::int64_t dno) {
    Relay_Amounts a;
    for (const db::Row& line : source.query("SELECT EDA, SHCD, SU, KIN FROM T_URIAGES WHERE DNO = ?", {dno})) {
        if (line.opt_integer("EDA") == 1) {
            a.quantity = line.value("SU");
            a.goods = line.value("KIN");
        } else if (line.opt_integer("SHCD") == kFeeLine) {
            a.fee = line.value("KIN");
        } else if (line.opt_integer("SHCD") == kExpensesLine) {
            a.expenses = line.value("KIN");
        }
    }
    return a;
}

// A master lookup that yields null becomes empty text instead of a null column.
std::string name_or_empty(const Value& name) { return Value_Text(Null_Conv(name, std::string())); }

// The goods amount plus the fee, a blank one counting 0.
std::int64_t subtotal(const Relay_Amounts& a) { return To_Currency(From_Db(a.goods)) + To_Currency(From_Db(a.fee)); }

// Every field is cleared before each row, so no value from a previous row remains on the page. The
// first nonzero print result stops the loop and becomes its error text. Rows come in DNO order.
std::string order_pages() {
    const Slip_Form form = Slip_Form_Open("発注書.FVF");
    std::vector<Slip_Record> rows;
    for (const db::Row& row : Temp_Db().query("SELECT * FROM W_JUHACHU ORDER BY DNO")) rows.emplace_back(row);
    std::string result;
    for (const Slip_Record& row : rows) {
        Form_Clear_All_Fields(form.form());
        Shoguchi_Fill(form, row);
        const std::int32_t printed = Form_Print_Out(form.form());
        if (printed != 0) {
            result = Report_Error_Text(printed);
            break;
        }
    }
    Slip_Form_Close_Quietly();
    return result;
}

}  // namespace

// A Print_Form_Error escaping order_pages skips its own close, so the form is closed here and the
// error text is returned after logging.
std::string Order_Sheet_Pages() {
    try {
        return order_pages();
    } catch (const Print_Form_Error& e) {
        platform::log::write("slip_print", std::string("Print_Slip (order sheet): ") + e.what());
        Slip_Form_Close_Quietly();
        return e.what();
    }
}

// Returns false when no slip has this DNO. W_JUHACHU is still emptied and committed, so no earlier
// slip's row is left to print.
bool Juhachu_Build(std::int64_t dno, bool archived) {
    db::Database& source = archived ? OldData_Db() : Data_Db();
    std::optional<Slip_Record> slip;
    {
        auto rows = source.query("SELECT * FROM T_URIAGE WHERE DNO = ?", {dno});
        if (rows.next()) slip.emplace(rows.row());
    }
    db::Database& temp = Temp_Db();
    // The delete and the insert commit together, so the table never holds a half-built state.
    auto tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_JUHACHU");
    if (!slip) {
        tx.commit();
        return false;
    }
    const Slip_Record& s = *slip;
    const Relay_Amounts lines = read_relay_lines(source, dno);
    auto column = [&](const char* name) { return To_Db(s[name]); };
    // SHOKEI is the goods amount plus the fee, without expenses: goods 5000, fee 500 and expenses
    // 300 give 5500. DENPYO_NO repeats DNO, SAKUSEI_YMD is today and JYURYOHYO is always empty.
    temp.execute(
        "INSERT INTO W_JUHACHU (DNO, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, CNNAME, CNZIP, CNADDR, CNTEL1, "
        "CNTEL2, CNTEL3, HINSHU_CD, HINSHU, YOTO_CD, YOTO, HCORD_NO, HCITY, HTENMEI, ONO, HTDATE, HTTIME, JYURYOHYO, "
        "HINMEI, FDBUN, BIKO, SAKUSEI_YMD, DENPYO_NO, UTIWAKE_NO, JCORD_NO, TAX, TOTAL, SURYO, KINGAKU, TESURYO, "
        "SYOKEIHI, SHOKEI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        std::vector<db::Value>{column("DNO"),
                               column("TDNAME"),
                               column("TDZIP"),
                               column("TDADDR"),
                               column("TDTEL1"),
                               column("TDTEL2"),
                               column("TDTEL3"),
                               column("CNNAME"),
                               column("CNZIP"),
                               column("CNADDR"),
                               column("CNTEL1"),
                               column("CNTEL2"),
                               column("CNTEL3"),
                               column("HINSHU"),
                               name_or_empty(Master_Name("M_HINSHU", "HINSHU", "HINSHUNM", s["HINSHU"])),
                               column("YOTO"),
                               name_or_empty(Master_Name("M_YOTO", "YOTO", "YOTONM", s["YOTO"])),
                               System_Rec.MECD,
                               System_Rec.JTosi,
                               System_Rec.JName,
                               column("ONO"),
                               column("HTDATE"),
                               column("HTTIME"),
                               std::string(),
                               column("HINMEI"),
                               column("FDBUN"),
                               column("BIKO"),
                               Date_Sql(Today()),
                               column("DNO"),
                               column("UCHINO"),
                               column("YOUCD"),
                               column("TAX"),
                               column("TOTAL"),
                               lines.quantity,
                               lines.goods,
                               lines.fee,
                               lines.expenses,
                               subtotal(lines)});
    tx.commit();
    return true;
}

// Stops at the first row whose check returns a message; it is empty when every row passes or the
// table is empty.
std::string Order_Sheet_Check() {
    for (const db::Row& row : Temp_Db().query("SELECT * FROM W_JUHACHU ORDER BY DNO"))
        if (std::string message = Shoguchi_Check(Slip_Record(row)); !message.empty()) return message;
    return {};
}

// A missing slip returns Order_Sheet_No_Slip_Text. A failed write returns its text and skips the
// preview, which goes to Printer_Names[4].
std::string Print_Order_Sheet(std::int64_t dno, bool archived) {
    if (!Juhachu_Build(dno, archived)) return Order_Sheet_No_Slip_Text;
    // Before any page: a sheet that cannot show one of its texts readably is
    // not printed.
    if (std::string message = Order_Sheet_Check(); !message.empty()) return message;
    const std::string result = Slip_Document_Write("hachu.cid", "J発注書", Order_Sheet_Pages);
    if (!result.empty()) return result;
    return Slip_Document_Preview("hachu.cid", "J発注書", Printer_Names[4]);
}

}  // namespace orvane
