#include "app/relay/jftd_hachu_upload_select.h"

#include <string>
#include <vector>

#include "app/core/accounting/tax.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/jftd_formats.h"
#include "app/relay/jftd_text_clean.h"
#include "platform/db/database.h"
#include "platform/forms/hourglass.h"
#include "platform/text/width.h"

namespace orvane {

namespace db = platform::db;

namespace {

constexpr std::size_t Name_Characters = 100;

const char* const Slip_Sql =
    "SELECT T_URIAGE.*, M_YOTO.YOTONM FROM T_URIAGE LEFT JOIN M_YOTO ON T_URIAGE.YOTO = M_YOTO.YOTO ";

const char* const Insert_Sql =
    "INSERT INTO W_JFTD_UPLOAD (FLG, HFLG, MECD, ORDNO, KANRINO, UTDATE, TZIP, TTEL, TADDR, TNAME, Tsex, Told, "
    "Htdatef, Htdatet, HTTIME, CZIP, CAddr, CName, CTEL, Cmail, MFLG, Csex, Cold, JHKBN, HINSHU1, SKEITAI1, YOTO, "
    "YOTONM, Msgcd, Msg, BIKO, Youcd, SU, KIN, TANI, shokeihi, CDNO, SSDATE) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

Value column(const db::Row& row, std::string_view name) { return From_Db(row.value(name)); }

std::string without_hyphens(std::string text) {
    std::erase(text, '-');
    return text;
}

// A postal code without its hyphen; Null (the column's default) when blank.
db::Value zip_of(const Value& zip) {
    if (Is_Blank(zip)) return db::Null{};
    return without_hyphens(Value_Text(zip));
}

// The goods quantity, net amount, unit and relay expenses of a slip, from
// its goods line (1) and expenses line (3). A slip with neither sends its
// subtotal as one piece.
struct Line_Values {
    std::int64_t su = 1;
    Currency kin = 0;
    std::string tani = "001";
    Currency shokeihi = 0;
};

Currency net_of(Currency gross) { return gross - Tax_Calc(gross, Tax_Inside_Gross); }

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

std::vector<db::Value> upload_row(const db::Row& slip, const Line_Values& lines, const std::string& today) {
    const std::int64_t dno = slip.integer("DNO");
    const std::int64_t uchino = slip.integer("UCHINO");  // Null reads as 0: the slip is its own group
    const Value youcd = column(slip, "YOUCD");
    return {
        std::int64_t{-1},
        std::int64_t{1},
        System_Rec.MECD,
        dno,
        uchino == 0 ? dno : uchino,
        today,
        zip_of(column(slip, "TDZIP")),
        Tel_Join(column(slip, "TDTEL1"), column(slip, "TDTEL2"), column(slip, "TDTEL3")),
        Jftd_Text_Clean(column(slip, "TDADDR")),
        Left_Characters(Jftd_Text_Clean(column(slip, "TDNAME")), Name_Characters),
        "004",
        "999",
        slip.value("HTDATE"),
        "",
        Value_Text(Null_Conv(platform::text::to_wide(slip.text("HTTIME")), std::string())),
        zip_of(column(slip, "CNZIP")),
        Jftd_Text_Clean(column(slip, "CNADDR")),
        Left_Characters(Jftd_Text_Clean(column(slip, "CNNAME")), Name_Characters),
        Tel_Join(column(slip, "CNTEL1"), column(slip, "CNTEL2"), column(slip, "CNTEL3")),
        slip.value("CNMAIL"),
        "1",
        "004",
        "999",
        "999",
        Jftd_Code_Text(column(slip, "HINSHU"), 3),
        "001",
        Jftd_Code_Text(column(slip, "YOTO"), 2),
        slip.value("YOTONM"),
        "999",
        Jftd_Text_Clean(column(slip, "FDBUN")),
        Jftd_Text_Clean(column(slip, "BIKO")),
        Is_Blank(youcd) ? db::Value(db::Null{})
                        : db::Value(Value_Text(Null_Conv(without_hyphens(Value_Text(youcd)), std::string()))),
        lines.su,
        lines.kin,
        lines.tani,
        std::to_string(lines.shokeihi),
        slip.value("CDNO"),
        slip.value("SSDATE"),
    };
}

bool select_into_work_table(std::int64_t n) {
    db::Database& data = Data_Db();
    db::Database& temp = Temp_Db();
    db::Transaction work = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_JFTD_UPLOAD");
    const std::string today = Date_Db_Text(Today());
    bool any = false;
    const std::string sql =
        n != 0 ? std::string(Slip_Sql) + "WHERE T_URIAGE.UCHINO = ? ORDER BY T_URIAGE.DNO"
               : std::string(Slip_Sql) + "WHERE T_URIAGE.URKBN <> 0 AND T_URIAGE.SSDATE IS NULL ORDER BY T_URIAGE.DNO";
    const std::vector<db::Value> params = n != 0 ? std::vector<db::Value>{n} : std::vector<db::Value>{};
    for (const db::Row& slip : data.query(sql, params)) {
        // No events are let through while the table is being rewritten.
        if (!any) platform::forms::set_hourglass(true);
        any = true;
        const Line_Values lines = line_values(data, slip.integer("DNO"), slip.integer("SHOKEI"));
        temp.execute(Insert_Sql, upload_row(slip, lines, today));
    }
    work.commit();
    if (any) platform::forms::set_hourglass(false);
    return any;
}

}  // namespace

JFTD_Upload_Copy JFTD_Hachu_Upload_Copy() {
    JFTD_Upload_Copy copy;
    for (const db::Row& row : Temp_Db().query("SELECT * FROM W_JFTD_UPLOAD ORDER BY rowid")) {
        if (copy.columns.empty())
            for (int i = 0; i < row.column_count(); ++i) copy.columns.push_back(row.column_name(i));
        std::vector<db::Value> values;
        for (int i = 0; i < row.column_count(); ++i) values.push_back(row.value(i));
        copy.rows.push_back(std::move(values));
    }
    return copy;
}

bool JFTD_Hachu_Upload_Put_Back(const JFTD_Upload_Copy& copy) {
    if (JFTD_Hachu_Upload_Copy().rows == copy.rows) return false;
    db::Database& temp = Temp_Db();
    db::Transaction put_back = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_JFTD_UPLOAD");
    if (!copy.columns.empty()) {
        std::string names, marks;
        for (const std::string& column : copy.columns) {
            names += (names.empty() ? "\"" : ", \"") + column + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string insert = "INSERT INTO W_JFTD_UPLOAD (" + names + ") VALUES (" + marks + ")";
        for (const std::vector<db::Value>& row : copy.rows) temp.execute(insert, row);
    }
    put_back.commit();
    return true;
}

bool JFTD_Hachu_Upload_Select(std::int64_t n) {
    try {
        return select_into_work_table(n);
    } catch (...) {
        if (Data_Busy_Told("JFTD_Hachu_Upload_Select")) return false;
        Fatal_Error("JFTD_Hachu_Upload_Select");
    }
}

}  // namespace orvane
