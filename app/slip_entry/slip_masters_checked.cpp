#include "app/slip_entry/slip_masters_checked.h"

#include <string>
#include <vector>

#include "app/core/messages/changed_since.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The columns a master change from a slip writes, and those it keeps that
// decide what it writes.
constexpr const char* Todoke_Sql =
    "SELECT TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO FROM M_TODOKE WHERE TDCD = ?";
constexpr const char* Tokuisaki_Sql =
    "SELECT TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, KZHOHO, SIME, PTNNO "
    "FROM M_TOKUISAKI WHERE TSCD = ?";

Shown_Rows code_row(db::Database& data, const char* sql, const std::string& code) {
    if (Is_Blank(code)) return {};
    return Shown_Rows::Read(data, sql, std::vector<db::Value>(1, db::Value(To_Long(code))));
}

// The slip refers to the master of its code whatever the save options
// answered: a registration or change writes it, "not needed" stores the
// code while the row is there. So any change since the check (registered,
// changed, deleted, or deleted and registered again as someone else) is
// not acted on; the next save checks and asks again.
void refuse(db::Database& data, const Shown_Rows& checked, const char* master, std::int64_t code,
            std::string_view verb) {
    if (!checked.read()) return;  // no code: nothing the slip refers to
    const Rows_Since since = checked.Since(data);
    if (since == Rows_Since::Same) return;
    const char* what = since == Rows_Since::Added ? "登録" : since == Rows_Since::Gone ? "削除" : "変更";
    throw Slip_Refused(Code_Changed_Since_Message(master, std::to_string(code), verb, what));
}

}  // namespace

Slip_Masters_Checked Slip_Masters_Read(db::Database& data, const Slip_Fields& f) {
    Slip_Masters_Checked checked;
    checked.todoke_code = To_Long(f.text("In_TDCD"));
    checked.todoke = code_row(data, Todoke_Sql, f.text("In_TDCD"));
    checked.tokuisaki_code = To_Long(f.text("In_CNCD"));
    checked.tokuisaki = code_row(data, Tokuisaki_Sql, f.text("In_CNCD"));
    return checked;
}

void Slip_Masters_Refuse_Changed(db::Database& data, const Slip_Masters_Checked& checked, std::string_view verb) {
    refuse(data, checked.todoke, "届け先ﾏｽﾀ", checked.todoke_code, verb);
    refuse(data, checked.tokuisaki, "得意先ﾏｽﾀ", checked.tokuisaki_code, verb);
}

}  // namespace orvane
