#include "app/receivables/urikake_close.h"

#include <chrono>
#include <exception>
#include <limits>
#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/opening_balance_takeover.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/attached_work.h"
#include "app/receivables/cash_slip_move.h"
#include "app/receivables/month_dates.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;

namespace {

const std::string kArchive = Attached_Archive::Schema;
const std::string kWork = Attached_Work::Schema;
constexpr const char* kMonthColumns = "TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU";

// The three files on the live file's connection, in one transaction that
// also holds off every other station's writes until it ends.
struct Unit {
    db::Database& live = Data_Db();
    Attached_Archive archive{live};
    Attached_Work work{live};
    db::Transaction tx = live.begin(db::TxMode::Immediate);
};

// Another station may have closed or cancelled since this one loaded its
// settings: the month to work on would then be the wrong one.
void refuse_if_moved(db::Database& live, const Date& loaded) {
    const std::optional<db::Value> stored = live.scalar("SELECT MAX(GTDATE) FROM M_SYSTEM");
    const std::optional<Date> now = stored ? Date_From_Db_Text(Value_Text(From_Db(*stored))) : std::nullopt;
    if (now && *now == loaded) return;
    if (now) System_Rec.GTDATE = *now;
    throw Urikake_Refusal(Changed_Since_Message("月締めの状態", "実行"));
}

// The balance brought forward is carried over as a 32-bit whole number.
std::int64_t carried(const Value& amount, std::int64_t tscd) {
    const std::int64_t v = To_Long(amount);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw Urikake_Refusal("得意先コード " + std::to_string(tscd) +
                              " の前月末残高が大きすぎるため、月締め処理を中止しました。");
    return v;
}

// Whether a close still in effect took the opening balance of a customer
// without a row in the last closed month over, as the customer screen
// locks it: also an older installation's close, whose archived rows tell
// it once this program's close has deleted the row of a month with nothing
// brought forward and nothing done.
const std::string kTakenOver = schema::opening_balance_taken_over_sql("t", kArchive) + " AS TAKEN_OVER";

// One work row per credit customer with its balance brought forward; the
// codes whose opening balance this close takes over.
std::vector<std::int64_t> add_work_rows(db::Database& live, const Date& month, bool& any) {
    std::vector<std::int64_t> takeovers;
    std::vector<std::vector<db::Value>> rows;
    for (const db::Row& r :
         live.query("SELECT t.TSCD, t.KZHOHO, t.INITZAN, "
                    "(SELECT u.TOZAN FROM main.T_URIKAKE u WHERE u.TSCD = t.TSCD LIMIT 1) AS TOZAN, " +
                    kTakenOver + " FROM main.M_TOKUISAKI t WHERE t.KSHOHO = 1 ORDER BY t.TSCD")) {
        const std::int64_t tscd = r.integer("TSCD");
        const Value last = From_Db(r.value("TOZAN"));
        std::int64_t zenzan = 0;
        if (Is_Numeric(last) && !Is_Blank(last)) {
            zenzan = carried(last, tscd);
        } else if (r.integer("TAKEN_OVER") == 0) {
            zenzan = carried(From_Db(r.value("INITZAN")), tscd);
            takeovers.push_back(tscd);
        }
        rows.push_back({tscd, Date_Sql(month), r.value("KZHOHO"), zenzan});
    }
    any = !rows.empty();
    for (const std::vector<db::Value>& row : rows)
        live.execute("INSERT INTO " + kWork + ".W_URIKAKE (TSCD, GTDATE, KZHOHO, ZENZAN) VALUES (?, ?, ?, ?)", row);
    return takeovers;
}

// The month's figures of one file, one grouped statement per figure, added
// onto the work rows of the customers they belong to; customers without a
// work row (no longer credit customers) are left out.
void add_month_figures(db::Database& live, const std::string& file, const Date& first, const Date& next) {
    const std::string w = kWork + ".W_URIKAKE";
    const std::string slips =
        " FROM " + file + ".T_URIAGE WHERE HTDATE >= ? AND HTDATE < ? AND KSHOHO = 1 AND CNCD > 0";
    const db::Params range = {Date_Sql(first), Date_Sql(next)};
    live.execute("UPDATE " + w + " SET URIAGE = URIAGE + s.TOTAL, TAX = W_URIKAKE.TAX + s.TAX FROM (SELECT CNCD, " +
                     "IFNULL(SUM(TOTAL), 0) AS TOTAL, IFNULL(SUM(TAX), 0) AS TAX" + slips +
                     " GROUP BY CNCD) AS s WHERE W_URIKAKE.TSCD = s.CNCD",
                 range);
    live.execute("UPDATE " + w +
                     " SET MISEIKYU = MISEIKYU + s.TOTAL FROM (SELECT CNCD, IFNULL(SUM(TOTAL), 0) AS TOTAL" + slips +
                     " AND SNO = 0 GROUP BY CNCD) AS s WHERE W_URIKAKE.TSCD = s.CNCD",
                 range);
    live.execute("UPDATE " + w + " SET NYUKIN = NYUKIN + p.SETTLED FROM (SELECT TSCD, " +
                     "IFNULL(SUM(KIN), 0) + IFNULL(SUM(NEBIKI), 0) AS SETTLED FROM " + file +
                     ".T_NYUKIN WHERE NYDATE >= ? AND NYDATE < ? GROUP BY TSCD) AS p WHERE W_URIKAKE.TSCD = p.TSCD",
                 range);
}

// The last delivery day whose cash slips the close after `last_closed`
// archives: the first of the month two before the month it closes.
Date cash_slip_bound(const Date& last_closed) { return Add_Months(Add_Months(last_closed, 2), -3); }

std::string failure_text(const char* what, const std::exception& e) {
    platform::log::write("receivables", what);
    return std::string(what) + "データは処理前の状態のままです。\r\n\r\n" + Error_Description(e, "receivables");
}

}  // namespace

std::string Urikake_Close() {
    const Date last_closed = System_Rec.GTDATE;
    const Date first = First_Of_Month(Add_Months(last_closed, 1));  // the month to close
    const Date next = Add_Months(first, 1);
    try {
        Unit unit;
        db::Database& live = unit.live;
        refuse_if_moved(live, last_closed);
        live.execute("DELETE FROM " + kWork + ".W_URIKAKE");
        bool any = false;
        const std::vector<std::int64_t> takeovers = add_work_rows(live, first, any);
        if (!any) {
            unit.tx.commit();
            return {};
        }
        for (const std::string& file : {std::string("main"), kArchive}) add_month_figures(live, file, first, next);
        live.execute("DELETE FROM " + kWork + ".W_URIKAKE WHERE ZENZAN = 0 AND NYUKIN = 0 AND URIAGE = 0");

        // The last closed month's rows go to the archive; the new month's
        // rows take their place.
        live.execute("INSERT INTO " + kArchive + ".T_URIKAKE (" + kMonthColumns + ") SELECT " + kMonthColumns +
                     " FROM main.T_URIKAKE");
        live.execute("DELETE FROM main.T_URIKAKE");
        live.execute(std::string("INSERT INTO main.T_URIKAKE (") + kMonthColumns +
                     ") SELECT TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, ZENZAN - NYUKIN + URIAGE, MISEIKYU FROM " +
                     kWork + ".W_URIKAKE ORDER BY rowid");
        live.execute("UPDATE M_SYSTEM SET GTDATE = ?", {Date_Sql(first)});
        Cash_Slips_To_Archive(live, first, cash_slip_bound(last_closed));
        for (std::int64_t tscd : takeovers)
            live.execute("UPDATE M_TOKUISAKI SET INITZANFLG = ? WHERE TSCD = ?", {Yyyymm_Text(first), tscd});
        unit.tx.commit();
    } catch (const Urikake_Refusal& refusal) {
        return refusal.what();
    } catch (const std::exception& e) {
        return failure_text("月締め処理ができませんでした。", e);
    }
    System_Rec.GTDATE = first;
    return {};
}

std::string Urikake_Cancel() {
    const Date cancelled = System_Rec.GTDATE;
    const Date previous = First_Of_Month(Add_Months(cancelled, -1));
    // The cash slips the cancelled close archived come back, as its record
    // names them, so that a close and its cancel leave the files as they
    // were and what earlier closes archived stays. A close without a record
    // archived those delivered after the bound of the close before it.
    const Date earlier_bound = cash_slip_bound(Add_Months(previous, -1));
    try {
        Unit unit;
        db::Database& live = unit.live;
        refuse_if_moved(live, cancelled);
        live.execute("DELETE FROM main.T_URIKAKE");
        const std::string of_previous = " FROM " + kArchive + ".T_URIKAKE WHERE substr(GTDATE, 1, 10) = ?";
        live.execute(std::string("INSERT INTO main.T_URIKAKE (") + kMonthColumns + ") SELECT " + kMonthColumns +
                         of_previous + " ORDER BY rowid",
                     {Date_Sql(previous)});
        live.execute("DELETE" + of_previous, {Date_Sql(previous)});
        live.execute("UPDATE M_SYSTEM SET GTDATE = ?", {Date_Sql(previous)});
        // Blank again, so that the next close takes the opening balance over.
        live.execute("UPDATE M_TOKUISAKI SET INITZANFLG = ' ' WHERE INITZANFLG = ?", {Yyyymm_Text(cancelled)});
        Cash_Slips_From_Archive(live, First_Of_Month(cancelled), earlier_bound);
        unit.tx.commit();
    } catch (const Urikake_Refusal& refusal) {
        return refusal.what();
    } catch (const std::exception& e) {
        return failure_text("月締めの取消しができませんでした。", e);
    }
    System_Rec.GTDATE = previous;
    return {};
}

}  // namespace orvane
