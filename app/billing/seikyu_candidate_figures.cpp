/*
 * Reads from DATA.mdb the figures an invoice candidate stands on: a slip's invoice line, the
 * customer's latest invoice number and amount, and payments no invoice has counted. Each reader
 * returns 0 when its query yields no row. Dates are compared as text, with `<` against the day
 * after the closing date.
 */
#include "app/billing/seikyu_candidate_figures.h"

#include <chrono>
#include <optional>
#include <string>

#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {
namespace db = platform::db;

Seikyu_Slip_Line Seikyu_Slip_Line_Of(const db::Row& slip) {
    return {slip.value("HTDATE"), Narrow_Text(From_Db(slip.value("HINMEI"))),
            Narrow_Text(From_Db(slip.value("TDNAME"))), slip.integer("TOTAL"), slip.integer("TAX")};
}

bool Seikyu_Carries_Balance(const db::Value& skhoho) {
    const Value method = From_Db(skhoho);
    // Only a numeric 0 carries the balance, so a Null or non-numeric method never counts as 0.
    return !Is_Null(method) && Is_Numeric(method) && To_Long(method) == 0;
}

namespace {

// The customer's latest invoice: the statement's tail, with its code.
constexpr const char* kLatestInvoice = " FROM main.T_SEIKYU WHERE TSCD = ? ORDER BY SMDATE DESC, SNO DESC LIMIT 1";

}  // namespace

std::int64_t Seikyu_Previous_Invoice(db::Database& data, std::int64_t tscd) {
    if (const std::optional<db::Value> sno = data.scalar(std::string("SELECT SNO") + kLatestInvoice, {tscd}))
        return To_Long(From_Db(*sno));
    return 0;
}

Currency Seikyu_Previous_Balance(db::Database& data, std::int64_t tscd) {
    // The latest invoice's amount wins, and the opening balance InitZan is read only for a
    // customer with no invoice yet.
    if (const std::optional<db::Value> total = data.scalar(std::string("SELECT TOTAL") + kLatestInvoice, {tscd}))
        return To_Long(From_Db(*total));
    if (const std::optional<db::Value> opening =
            data.scalar("SELECT InitZan FROM main.M_TOKUISAKI WHERE TSCD = ?", {tscd}))
        return To_Long(From_Db(*opening));
    return 0;
}

Currency Seikyu_Open_Payments(db::Database& data, std::int64_t tscd, const Date& closing) {
    // A payment dated on the closing day, at any time of day, sorts below the next day's date
    // text, so it is counted.
    for (const db::Row& r : data.query("SELECT SUM(KIN) AS KIN, SUM(NEBIKI) AS NEBIKI FROM main.T_NYUKIN "
                                       "WHERE TSCD = ? AND NYDATE < ? AND SNO = 0",
                                       {tscd, Seikyu_Day_After(closing)}))
        return To_Long(From_Db(r.value("KIN"))) + To_Long(From_Db(r.value("NEBIKI")));
    return 0;
}

std::string Seikyu_Day_After(const Date& closing) {
    // Adding through sys_days rolls over month and year ends, so a month's last day gives the next
    // month's first.
    return Date_Sql(Date{std::chrono::sys_days(closing) + std::chrono::days(1)});
}

}  // namespace orvane
