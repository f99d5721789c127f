#include "app/receivables/nyukin_records.h"

#include <exception>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/month_dates.h"
#include "platform/db/database.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;
namespace pf = platform::forms;

namespace {

Value field_text(const QWidget& dialog, std::string_view name, int index = -1) {
    const QWidget* field = index < 0 ? pf::find_control(&dialog, name) : pf::find_control(&dialog, name, index);
    return Value(field ? pf::control_text(field) : std::string());
}

db::Value date_value(const std::optional<Date>& d) { return d ? db::Value(Date_Sql(*d)) : db::Value(db::Null{}); }

// The next payment number: above every number DATA.mdb has given (also to
// payments deleted since) and every number in the archive, so that an
// archived payment and an open one never share a number, whatever the
// history of the files.
std::int64_t next_number(db::Database& live) {
    std::string sql = std::string("SELECT MAX(n) FROM (SELECT MAX(NNO) AS n FROM main.T_NYUKIN UNION ALL ") +
                      "SELECT MAX(NNO) FROM " + Attached_Archive::Schema + ".T_NYUKIN";
    if (live.has_table("sqlite_sequence"))
        sql += " UNION ALL SELECT seq FROM main.sqlite_sequence WHERE name = 'T_NYUKIN'";
    sql += ")";
    const std::optional<db::Value> top = live.scalar(sql);
    const auto* n = top ? std::get_if<std::int64_t>(&*top) : nullptr;
    return (n ? *n : 0) + 1;
}

void move_balance(db::Database& live, std::int64_t tscd, Currency by) {
    live.execute("UPDATE M_TOKUISAKI SET ZAN = IFNULL(ZAN, 0) + ? WHERE TSCD = ?", {by, tscd});
}

constexpr const char* kShownColumns = "TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO";

// Payment `nno` as `live` holds it now; nothing when it does not.
std::optional<Nyukin_Shown> read_shown(db::Database& live, std::int64_t nno) {
    for (const db::Row& r :
         live.query(std::string("SELECT ") + kShownColumns + " FROM main.T_NYUKIN WHERE NNO = ?", {nno}))
        return Nyukin_Shown_Of(nno, r);
    return std::nullopt;
}

// The last closed month as stored now: another terminal may have closed a
// month since this one loaded its settings.
std::optional<Date> closed_month(db::Database& live) {
    const std::optional<db::Value> stored = live.scalar("SELECT MAX(GTDATE) FROM M_SYSTEM");
    if (!stored) return std::nullopt;
    return Date_From_Db_Text(Value_Text(From_Db(*stored)));
}

// Whether `d` falls into the month `closed` or earlier; no month closed
// yet (none, or the settings' empty date) closes nothing.
bool in_month_closed(const std::optional<Date>& d, const std::optional<Date>& closed) {
    return d && closed && closed->ok() && Yyyymm_Text(*d) <= Yyyymm_Text(*closed);
}

std::optional<Date> stored_date(const db::Value& nydate) {
    const auto* text = std::get_if<std::string>(&nydate);
    return text ? Date_From_Db_Text(*text) : std::nullopt;
}

// KIN + NEBIKI of a shown state.
Currency settled_of(const Nyukin_Shown& shown) {
    auto amount = [](const db::Value& v) { return To_Currency(From_Db(v)); };
    return amount(shown.stored[3]) + amount(shown.stored[4]);
}

// Whether the payment may be changed now as it was shown: still stored as
// shown, and its month not closed. Runs inside the write's transaction.
Nyukin_Outcome as_shown(db::Database& live, const Nyukin_Shown& shown, const std::optional<Date>& closed) {
    const std::optional<Nyukin_Shown> now = read_shown(live, shown.nno);
    if (!now) return Nyukin_Outcome::Gone;
    if (now->stored != shown.stored) return Nyukin_Outcome::Changed;
    if (in_month_closed(stored_date(now->stored[1]), closed)) return Nyukin_Outcome::Closed_Month;
    return Nyukin_Outcome::Done;
}

// The dialog found the method in its master; another terminal's code-master
// screen may have deleted it since. Runs inside the write's transaction.
bool method_exists(db::Database& live, std::int64_t nyhoho) {
    return live.scalar("SELECT 1 FROM main.M_NYHOHO WHERE NYHOHO = ?", {nyhoho}).has_value();
}

std::string failed(const char* what, const std::exception& e) {
    platform::log::write("receivables", what);
    return std::string(what) + "\r\n" + Error_Description(e, "receivables");
}

// What the shop reads when a write was not made; `verb` is the command's.
std::string outcome_text(Nyukin_Outcome outcome, const std::string& verb) {
    switch (outcome) {
    case Nyukin_Outcome::Done: break;
    case Nyukin_Outcome::Gone: return Gone_Since_Message("この入金", verb, "削除されたか、請求締めされた");
    case Nyukin_Outcome::Changed: return Changed_Since_Message("この入金", verb, "修正", "入金を開き直して");
    case Nyukin_Outcome::Closed_Month: return Nyukin_Closed_Month_Message;
    case Nyukin_Outcome::No_Customer: return "この得意先は他の端末で削除されたため、入金を登録できませんでした。";
    case Nyukin_Outcome::No_Method: return Changed_Since_Message("この入金方法", verb, "削除", "もう一度");
    }
    return {};
}

Nyukin_Command_Result result_of(Nyukin_Outcome outcome, const std::string& verb) {
    if (outcome != Nyukin_Outcome::Done) {
        platform::log::write("receivables", "the payment was not " + verb + ": " + outcome_text(outcome, verb));
    }
    const bool stale =
        outcome == Nyukin_Outcome::Gone || outcome == Nyukin_Outcome::Changed || outcome == Nyukin_Outcome::No_Customer;
    return {outcome_text(outcome, verb), stale};
}

}  // namespace

Nyukin_Values Nyukin_Values_Of(const QWidget& dialog) {
    Nyukin_Values v;
    v.NYDATE = Date_Make(field_text(dialog, "In_Nydate", 0), field_text(dialog, "In_Nydate", 1),
                         field_text(dialog, "In_Nydate", 2));
    v.NYHOHO = To_Long(field_text(dialog, "In_Nyhoho"));
    v.KIN = To_Currency(field_text(dialog, "In_KIN"));
    v.NEBIKI = To_Currency(field_text(dialog, "In_Nebiki"));
    v.BIKO = Value_Text(field_text(dialog, "In_BIKO"));
    return v;
}

Nyukin_Shown Nyukin_Shown_Of(std::int64_t nno, const db::Row& row) {
    Nyukin_Shown shown{nno, {}};
    for (const char* column : {"TSCD", "NYDATE", "NYHOHO", "KIN", "NEBIKI", "BIKO", "SNO"})
        shown.stored.push_back(row.value(column));
    return shown;
}

std::optional<Nyukin_Shown> Nyukin_Shown_Read(std::int64_t nno) { return read_shown(Data_Db(), nno); }

Nyukin_Inserted Nyukin_Insert(std::int64_t tscd, const Nyukin_Values& v) {
    db::Database& live = Data_Db();
    Attached_Archive archive(live);
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    if (!live.scalar("SELECT 1 FROM main.M_TOKUISAKI WHERE TSCD = ?", {tscd})) return {Nyukin_Outcome::No_Customer};
    if (in_month_closed(v.NYDATE, closed_month(live))) return {Nyukin_Outcome::Closed_Month};
    if (!method_exists(live, v.NYHOHO)) return {Nyukin_Outcome::No_Method};
    const std::int64_t nno = next_number(live);
    live.execute("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {nno, tscd, date_value(v.NYDATE), v.NYHOHO, v.KIN, v.NEBIKI, v.BIKO});
    move_balance(live, tscd, -(v.KIN + v.NEBIKI));
    tx.commit();
    return {Nyukin_Outcome::Done, nno};
}

Nyukin_Outcome Nyukin_Update(const Nyukin_Shown& shown, const Nyukin_Values& v) {
    db::Database& live = Data_Db();
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    const std::optional<Date> closed = closed_month(live);
    if (const Nyukin_Outcome found = as_shown(live, shown, closed); found != Nyukin_Outcome::Done) return found;
    if (in_month_closed(v.NYDATE, closed)) return Nyukin_Outcome::Closed_Month;
    if (!method_exists(live, v.NYHOHO)) return Nyukin_Outcome::No_Method;
    live.execute("UPDATE T_NYUKIN SET NYDATE = ?, NYHOHO = ?, KIN = ?, NEBIKI = ?, BIKO = ? WHERE NNO = ?",
                 {date_value(v.NYDATE), v.NYHOHO, v.KIN, v.NEBIKI, v.BIKO, shown.nno});
    // The balance of the payment's own customer, whoever asked.
    move_balance(live, To_Long(From_Db(shown.stored[0])), settled_of(shown) - (v.KIN + v.NEBIKI));
    tx.commit();
    return Nyukin_Outcome::Done;
}

Nyukin_Outcome Nyukin_Delete(const Nyukin_Shown& shown) {
    db::Database& live = Data_Db();
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    if (const Nyukin_Outcome found = as_shown(live, shown, closed_month(live)); found != Nyukin_Outcome::Done)
        return found;
    live.execute("DELETE FROM T_NYUKIN WHERE NNO = ?", {shown.nno});
    move_balance(live, To_Long(From_Db(shown.stored[0])), settled_of(shown));
    tx.commit();
    return Nyukin_Outcome::Done;
}

Nyukin_Command_Result Nyukin_Insert(const QWidget& dialog) {
    try {
        return result_of(Nyukin_Insert(Nyukin_Rec.TSCD, Nyukin_Values_Of(dialog)).outcome, "登録");
    } catch (const std::exception& e) {
        return {failed("入金を登録できませんでした。", e)};
    }
}

Nyukin_Command_Result Nyukin_Update(const QWidget& dialog, const Nyukin_Shown& shown) {
    try {
        return result_of(Nyukin_Update(shown, Nyukin_Values_Of(dialog)), "更新");
    } catch (const std::exception& e) {
        return {failed("入金を更新できませんでした。", e)};
    }
}

Nyukin_Command_Result Nyukin_Delete(const QWidget& /*dialog*/, const Nyukin_Shown& shown) {
    try {
        return result_of(Nyukin_Delete(shown), "削除");
    } catch (const std::exception& e) {
        return {failed("入金を削除できませんでした。", e)};
    }
}

bool Nyukin_In_Closed_Month(const Date& d) { return in_month_closed(d, System_Rec.GTDATE); }

}  // namespace orvane
