/*
 * Reads relay orders from one database file at a time through a shared FROM/WHERE clause:
 * J_Month_Add folds a month's orders into day and month totals, and J_Day_Orders lists one day's
 * orders with their send state. Callers make an empty month with J_Month_Empty first and then add
 * each file, so totals accumulate across files. The text functions format fee hundredths for the
 * day grid and for the month total.
 */
#include "app/relay/j_list_data.h"

#include <chrono>

#include "app/core/values/value_routines.h"
#include "app/relay/jftd_fee_rate.h"

namespace orvane {

namespace db = platform::db;
using namespace std::chrono;

namespace {

// The two parameters bound a half-open delivery-date range, lower bound first: a month passes its
// first day and the next month's first day, a day passes itself and the next day.
const char* const Order_From =
    " FROM T_URIAGE JOIN T_URIAGES ON T_URIAGE.DNO = T_URIAGES.DNO"
    " WHERE T_URIAGE.URKBN <> 0 AND T_URIAGES.EDA = 1 AND T_URIAGE.HTDATE >= ? AND T_URIAGE.HTDATE < ?";

Date next_day(const Date& d) { return Date(sys_days(d) + days(1)); }

// Hundredths of a yen rounded to whole yen, halves to the even yen.
std::int64_t whole_yen(std::int64_t hundredths) {
    // Rounding works on the magnitude and the sign is restored after, so -15150 gives -152 just as
    // 15150 gives 152; 15050 stays 150 and 47988 gives 480.
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::int64_t yen = magnitude / 100;
    const std::int64_t rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && yen % 2 == 1)) ++yen;
    return hundredths < 0 ? -yen : yen;
}

}  // namespace

Date J_List_Start_Month(const Date& today) {
    const year_month_day first = today.year() / today.month() / 1;
    // The 5th of a month returns the previous month's first day; 5 January gives 1 December of the
    // year before, the 6th gives the month's own first day.
    return today.day() <= day(5) ? Date(first.year() / first.month() / 1 - months(1)) : first;
}

J_Month_Totals J_Month_Empty(const Date& first) {
    J_Month_Totals totals;
    totals.first = first;
    const Date end = Date(first.year() / first.month() / 1 + months(1));
    // One entry per day up to the next month's first day: 2024-02-01 gives 29 entries.
    totals.days.resize(static_cast<std::size_t>((sys_days(end) - sys_days(first)).count()));
    return totals;
}

void J_Month_Add(db::Database& data, J_Month_Totals& totals) {
    const Date end = Date(totals.first + months(1));
    for (const db::Row& row : data.query(std::string("SELECT T_URIAGE.HTDATE, T_URIAGES.KIN") + Order_From,
                                         {Date_Db_Text(totals.first), Date_Db_Text(end)})) {
        // Rows whose delivery date does not parse, or whose day falls outside the vector, are
        // skipped.
        const std::optional<Date> delivered = Date_From_Db_Text(row.text("HTDATE"));
        if (!delivered) continue;
        const auto index = static_cast<std::size_t>(static_cast<unsigned>(delivered->day()) - 1);
        if (index >= totals.days.size()) continue;
        const Currency amount = row.integer("KIN");
        // amount times percent is the fee in hundredths of a yen: 3,999 yen at 12 gives 47988.
        const std::int64_t fee = amount * Jftd_Fee_Percent(1, amount);
        J_Day_Total& day_total = totals.days[index];
        ++day_total.count;
        day_total.amount += amount;
        // The day's fee cell is read back as whole yen before each fee is
        // added, as the day grid has always summed: only the last order's
        // fraction stays in it. The month's total is exact.
        day_total.fee_hundredths = whole_yen(day_total.fee_hundredths) * 100 + fee;
        ++totals.count;
        totals.amount += amount;
        totals.fee_hundredths += fee;
    }
}

std::vector<J_Order> J_Day_Orders(db::Database& data, const Date& day) {
    std::vector<J_Order> orders;
    const std::string sql = std::string(
                                "SELECT T_URIAGE.DNO, T_URIAGE.CNNAME, T_URIAGE.TDNAME, T_URIAGE.CDNO, T_URIAGE.KAIJI, "
                                "T_URIAGE.SSDATE, T_URIAGES.KIN") +
                            Order_From + " ORDER BY T_URIAGE.DNO";
    for (const db::Row& row : data.query(sql, {Date_Db_Text(day), Date_Db_Text(next_day(day))})) {
        // An order counts as sent when its SSDATE is not null.
        orders.push_back({row.integer("DNO"), row.text("CNNAME"), row.text("TDNAME"), row.integer("KIN"),
                          row.text("CDNO"), row.text("KAIJI"), !row.is_null("SSDATE")});
    }
    return orders;
}

std::string J_Fee_Text(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    const std::int64_t magnitude = negative ? -hundredths : hundredths;
    std::string text = Kingaku_Format(magnitude / 100);
    if (text.empty()) text = "0";
    if (const std::int64_t cents = magnitude % 100; cents != 0) {
        // Trailing zeros of the hundredths are dropped: 50 gives ".5", 5 gives ".05", 88 gives
        // ".88".
        text += cents % 10 == 0 ? "." + std::to_string(cents / 10) : (cents < 10 ? ".0" : ".") + std::to_string(cents);
    }
    return negative ? "-" + text : text;
}

std::string J_Fee_Total_Text(std::int64_t hundredths) {
    // Halves are rounded away from zero: 47950 gives 480 and -47950 gives -480; a total that
    // rounds to zero shows "0".
    const std::int64_t yen = hundredths >= 0 ? (hundredths + 50) / 100 : -((-hundredths + 50) / 100);
    return yen == 0 ? "0" : Kingaku_Format(yen);
}

}  // namespace orvane
