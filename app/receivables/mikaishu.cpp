/*
 * Fills W_MIKAISHU in Temp from the invoices, customers and payments of the live and archived
 * files, for either the overdue list or the expected-collection list. Both builds share the row
 * struct and the insert, and each empties the table and refills it inside one immediate
 * transaction. Both run through one wrapper that shows the hourglass and reports failures under
 * the builder's name. The overdue build works out one unpaid amount per customer from payment and
 * invoice sums; the expected build only compares collection dates with the current moment.
 */
#include "app/receivables/mikaishu.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

// One row of W_MIKAISHU; MKIN is Null on the expected-collection list.
struct Mikaishu_Row {
    std::int64_t tscd = 0;
    std::string tsname;
    Date skdate;
    std::int64_t sno = 0;
    // The invoice total as billed; the unpaid amount goes in mkin.
    Currency skin = 0;
    std::string skhohonm;
    std::int64_t sksite = 0;
    Date kydate;
    std::optional<Currency> mkin;
};

// Counts whole days through sys_days, so month ends roll over: 2024-01-25 + 10 days is 2024-02-04.
Date add_days(const Date& d, std::int64_t days) { return Date{std::chrono::sys_days(d) + std::chrono::days(days)}; }

std::int64_t whole(const db::Value& v) { return To_Long(From_Db(v)); }
std::string name_text(const db::Value& v) { return Value_Text(Null_Conv(From_Db(v), std::string())); }

void append(db::Database& temp, const Mikaishu_Row& r) {
    // Dates are stored as their database text and an empty mkin as SQL Null, with the parameters
    // bound in column order.
    temp.execute(
        "INSERT INTO W_MIKAISHU (TSCD, TSNAME, SKDATE, SNO, SKIN, SKHOHONM, SKSITE, KYDATE, MKIN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.tscd, r.tsname, Date_Db_Text(r.skdate), r.sno, r.skin, r.skhohonm, r.sksite, Date_Db_Text(r.kydate),
         r.mkin ? db::Value(*r.mkin) : db::Value(db::Null{})});
}

// KIN and NEBIKI of a customer's payments in one file, each sum taken as
// a whole number; `after` limits them to payments dated after that day.
Currency payments(db::Database& file, std::int64_t tscd, const std::optional<Date>& after) {
    const std::string sql = "SELECT SUM(KIN) AS K, SUM(NEBIKI) AS N FROM T_NYUKIN WHERE TSCD = ?";
    // The sum query yields a single row, so the loop returns on it; the result is 0 only when no
    // row comes back.
    for (const db::Row& r :
         after ? file.query(sql + " AND NYDATE > ?", {tscd, Date_Db_Text(*after)}) : file.query(sql, {tscd}))
        return whole(r.value("K")) + whole(r.value("N"));
    return 0;
}

// The totals of a customer's archived invoices closed before `limit`.
Currency archived_invoices(db::Database& old, std::int64_t tscd, const Date& limit) {
    const std::optional<db::Value> sum =
        old.scalar("SELECT SUM(TOTAL) FROM T_SEIKYU WHERE TSCD = ? AND SMDATE < ?", {tscd, Date_Db_Text(limit)});
    // No result counts as nothing archived.
    return sum ? whole(*sum) : 0;
}

void build_overdue(db::Database& live, db::Database& old, db::Database& temp) {
    const Date today = Today();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_MIKAISHU");
    for (const db::Row& c : live.query(
             "SELECT M_TOKUISAKI.TSCD, M_TOKUISAKI.TSNAME, M_TOKUISAKI.SKHOHO, M_TOKUISAKI.KSITE, M_SKHOHO.SKHOHONM "
             "FROM M_TOKUISAKI LEFT JOIN M_SKHOHO ON M_TOKUISAKI.SKHOHO = M_SKHOHO.SKHOHO "
             "WHERE M_TOKUISAKI.KSHOHO = 1 AND M_TOKUISAKI.ZAN > 0 ORDER BY M_TOKUISAKI.TSCD")) {
        const std::int64_t tscd = c.integer("TSCD");
        const std::int64_t ksite = whole(c.value("KSITE"));
        // Example: today 2024-05-10 and KSITE 30 give a limit of 2024-06-09. An invoice closed
        // 2024-03-31 then qualifies, and its collection day 2024-04-30 later passes the overdue
        // test.
        const Date limit = add_days(today, ksite);
        // DATA.mdb holds at most the latest invoice of a customer.
        std::optional<db::Value> smdate_text;
        std::int64_t sno = 0;
        Currency total = 0;
        // LIMIT 1 together with the loop fills the three values from the newest invoice only;
        // smdate_text stays empty when the customer has none.
        for (const db::Row& s : live.query("SELECT SNO, SMDATE, TOTAL FROM T_SEIKYU WHERE TSCD = ? AND SMDATE < ? "
                                           "ORDER BY SMDATE DESC, SNO DESC LIMIT 1",
                                           {tscd, Date_Db_Text(limit)})) {
            smdate_text = s.value("SMDATE");
            sno = s.integer("SNO");
            total = whole(s.value("TOTAL"));
        }
        if (!smdate_text) continue;
        // A closing date that does not read as a date drops the customer.
        const std::optional<Date> smdate = Date_From_Db_Text(name_text(*smdate_text));
        if (!smdate) continue;
        const Date kydate = add_days(*smdate, ksite);
        Currency billed = total, paid = 0;
        // A Null SKHOHO takes the other branch, like any method other than 0.
        if (!c.is_null("SKHOHO") && c.integer("SKHOHO") == 0) {
            // Balance carried forward: the invoice carries the earlier
            // balance, so only what was paid after its closing counts.
            paid = payments(live, tscd, smdate) + payments(old, tscd, smdate);
        } else {
            billed += archived_invoices(old, tscd, limit);
            paid = payments(live, tscd, std::nullopt) + payments(old, tscd, std::nullopt);
        }
        // Example for another method: a total of 50,000, archived invoices of 120,000 and payments
        // of 150,000 leave 20,000 unpaid.
        const Currency unpaid = billed - paid;
        // Invoices due today or later are not listed, nor are fully paid or overpaid ones.
        if (!(kydate < today) || unpaid <= 0) continue;
        append(temp, {tscd, One_Line_Text(From_Db(c.value("TSNAME"))), *smdate, sno, total,
                      name_text(c.value("SKHOHONM")), ksite, kydate, unpaid});
    }
    tx.commit();
}

// An invoice is still to be collected while its collection day (from
// midnight) has not passed the current moment.
bool still_to_collect(const Date& kydate, const platform::clock::DateTime& now) {
    // Example with KYDATE 2024-05-10: any moment of 05-09, and exactly 05-10 00:00:00, still
    // count; 05-10 00:00:01 does not.
    const Date today = now.date();
    if (today < kydate) return true;
    return kydate == today && now.hour == 0 && now.minute == 0 && now.second == 0;
}

void append_expected(db::Database& temp, const db::Row& s, const std::string& skhohonm, std::int64_t term,
                     const platform::clock::DateTime& now) {
    const std::optional<Date> smdate = Date_From_Db_Text(s.text("SMDATE"));
    if (!smdate) return;
    const Date kydate = add_days(*smdate, term);
    if (!still_to_collect(kydate, now)) return;
    append(temp, {whole(s.value("TSCD")), One_Line_Text(From_Db(s.value("CNNAME"))), *smdate, s.integer("SNO"),
                  whole(s.value("TOTAL")), skhohonm, term, kydate, std::nullopt});
}

void build_expected(db::Database& live, db::Database& old, db::Database& temp) {
    // The moment is read once, so every row is compared with the same time.
    const platform::clock::DateTime now = platform::clock::now();
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_MIKAISHU");
    // The left joins keep invoices whose method or customer is missing from the masters.
    for (const db::Row& s :
         live.query("SELECT T_SEIKYU.TSCD, T_SEIKYU.SNO, T_SEIKYU.SMDATE, T_SEIKYU.CNNAME, T_SEIKYU.TOTAL, "
                    "M_SKHOHO.SKHOHONM, M_TOKUISAKI.KSITE "
                    "FROM (T_SEIKYU LEFT JOIN M_SKHOHO ON T_SEIKYU.SKHOHO = M_SKHOHO.SKHOHO) "
                    "LEFT JOIN M_TOKUISAKI ON T_SEIKYU.TSCD = M_TOKUISAKI.TSCD "
                    "WHERE T_SEIKYU.TOTAL > 0 ORDER BY T_SEIKYU.SNO"))
        append_expected(temp, s, name_text(s.value("SKHOHONM")), whole(s.value("KSITE")), now);

    // Archived invoices take their method's name and their customer's term
    // from the live masters.
    std::map<std::int64_t, std::string> methods;
    for (const db::Row& m : live.query("SELECT SKHOHO, SKHOHONM FROM M_SKHOHO WHERE SKHOHO IS NOT NULL"))
        methods[m.integer("SKHOHO")] = name_text(m.value("SKHOHONM"));
    std::map<std::int64_t, std::int64_t> terms;
    for (const db::Row& t : live.query("SELECT TSCD, KSITE FROM M_TOKUISAKI WHERE TSCD IS NOT NULL"))
        terms[t.integer("TSCD")] = whole(t.value("KSITE"));
    for (const db::Row& s : old.query("SELECT TSCD, SNO, SMDATE, CNNAME, TOTAL, SKHOHO FROM T_SEIKYU "
                                      "WHERE TOTAL > 0 AND SKHOHO = 1 ORDER BY SNO")) {
        // The archive query takes only SKHOHO 1, so every archived row carries method 1's live
        // name, or empty text when the master lacks it.
        const auto method = methods.find(1);
        // A Null customer code, or one that is gone from the master, gives term 0, so the
        // collection date is the closing date itself.
        const auto term = s.is_null("TSCD") ? terms.end() : terms.find(s.integer("TSCD"));
        append_expected(temp, s, method == methods.end() ? std::string() : method->second,
                        term == terms.end() ? 0 : term->second, now);
    }
    tx.commit();
}

// Calls Hourglass(-1) before the build and Hourglass(0) after it. Any exception is caught and ends
// in Fatal_Error, unless Data_Busy_Told for the same place returns true; in that case the function
// returns at once.
template <typename Build>
void run(Build build, const char* place) {
    Hourglass(-1);
    try {
        // The build receives the live, archive and temp databases, in that order.
        build(Data_Db(), OldData_Db(), Temp_Db());
    } catch (...) {
        if (Data_Busy_Told(place)) return;
        Fatal_Error(place);
    }
    Hourglass(0);
}

}  // namespace

// Passes the overdue build, and the name used in failure reports, to the shared wrapper.
void Mikaishu_Data_Create() { run(build_overdue, "Mikaishu_Data_Create"); }

void KaishuYotei_Data_Create() { run(build_expected, "KaishuYotei_Data_Create"); }

}  // namespace orvane
