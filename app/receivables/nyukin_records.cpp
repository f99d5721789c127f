#include "app/receivables/nyukin_records.h"

#include <exception>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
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

struct Stored {
    std::int64_t tscd;
    Currency settled;  // KIN + NEBIKI
};

std::optional<Stored> stored_payment(db::Database& live, std::int64_t nno) {
    for (const db::Row& r : live.query("SELECT TSCD, KIN, NEBIKI FROM T_NYUKIN WHERE NNO = ?", {nno}))
        return Stored{r.integer("TSCD"), r.integer("KIN") + r.integer("NEBIKI")};
    return std::nullopt;
}

std::string failed(const char* what, const std::exception& e) {
    platform::log::write("receivables", what);
    return std::string(what) + "\r\n" + Error_Description(e, "receivables");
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

std::int64_t Nyukin_Insert(std::int64_t tscd, const Nyukin_Values& v) {
    db::Database& live = Data_Db();
    Attached_Archive archive(live);
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    const std::int64_t nno = next_number(live);
    live.execute("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {nno, tscd, date_value(v.NYDATE), v.NYHOHO, v.KIN, v.NEBIKI, v.BIKO});
    move_balance(live, tscd, -(v.KIN + v.NEBIKI));
    tx.commit();
    return nno;
}

bool Nyukin_Update(std::int64_t nno, const Nyukin_Values& v) {
    db::Database& live = Data_Db();
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    const std::optional<Stored> old = stored_payment(live, nno);
    if (!old) return false;
    live.execute("UPDATE T_NYUKIN SET NYDATE = ?, NYHOHO = ?, KIN = ?, NEBIKI = ?, BIKO = ? WHERE NNO = ?",
                 {date_value(v.NYDATE), v.NYHOHO, v.KIN, v.NEBIKI, v.BIKO, nno});
    // The balance of the payment's own customer, whoever asked.
    move_balance(live, old->tscd, old->settled - (v.KIN + v.NEBIKI));
    tx.commit();
    return true;
}

bool Nyukin_Delete(std::int64_t nno) {
    db::Database& live = Data_Db();
    db::Transaction tx = live.begin(db::TxMode::Immediate);
    const std::optional<Stored> old = stored_payment(live, nno);
    if (!old) return false;
    live.execute("DELETE FROM T_NYUKIN WHERE NNO = ?", {nno});
    move_balance(live, old->tscd, old->settled);
    tx.commit();
    return true;
}

std::string Nyukin_Insert(const QWidget& dialog) {
    try {
        Nyukin_Insert(Nyukin_Rec.TSCD, Nyukin_Values_Of(dialog));
        return {};
    } catch (const std::exception& e) {
        return failed("入金を登録できませんでした。", e);
    }
}

std::string Nyukin_Update(const QWidget& dialog) {
    try {
        Nyukin_Update(Nyukin_Rec.NNO, Nyukin_Values_Of(dialog));
        return {};
    } catch (const std::exception& e) {
        return failed("入金を更新できませんでした。", e);
    }
}

std::string Nyukin_Delete(const QWidget& /*dialog*/) {
    try {
        Nyukin_Delete(Nyukin_Rec.NNO);
        return {};
    } catch (const std::exception& e) {
        return failed("入金を削除できませんでした。", e);
    }
}

bool Nyukin_In_Closed_Month(const Date& d) {
    const Date closed = System_Rec.GTDATE;
    if (!closed.ok()) return false;
    return Yyyymm_Text(d) <= Yyyymm_Text(closed);
}

}  // namespace orvane
