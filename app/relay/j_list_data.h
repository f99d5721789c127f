#pragma once
// The figures of the monthly relay order status: per delivery day the
// number of relay orders, their goods amount and the relay fee, the month's
// totals, and the orders of one day with their send state. An order is a
// relay slip (kind not 0) with a goods line (line 1); its amount is that
// line's amount. Live and archived slips count alike: each database file
// is added in turn.
//
// Fees are in hundredths of a yen (3,999 yen at 12 percent is 479.88 yen).
// The month's total is their exact sum; a day's fee is summed as the day
// grid has always done it, each earlier sum of the day rounded to whole yen
// (halves to even) before the next fee is added, so that only the last
// order's fraction remains (two orders of 3,999 yen give 959.88).

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/values/value.h"
#include "platform/db/database.h"

namespace orvane {

struct J_Day_Total {
    std::int64_t count = 0;
    Currency amount = 0;
    std::int64_t fee_hundredths = 0;
};

struct J_Month_Totals {
    Date first{};
    std::vector<J_Day_Total> days;  // index 0 is day 1
    std::int64_t count = 0;
    Currency amount = 0;
    std::int64_t fee_hundredths = 0;
};

struct J_Order {
    std::int64_t dno = 0;
    std::string cnname;
    std::string tdname;
    Currency amount = 0;
    std::string cdno;
    std::string kaiji;
    bool sent = false;
};

// The first day of the month the screen opens on: the month before today's
// up to the 5th, today's month from the 6th.
Date J_List_Start_Month(const Date& today);

// An empty month of the right number of days, from its first day.
J_Month_Totals J_Month_Empty(const Date& first);

// Adds the orders delivered in the month from one database file.
void J_Month_Add(platform::db::Database& db, J_Month_Totals& totals);

// The orders delivered on `day` in one database file, by slip number.
std::vector<J_Order> J_Day_Orders(platform::db::Database& db, const Date& day);

// A fee in hundredths of a yen as the day grid shows it: thousands
// separators, and the hundredths only when there are any ("479.88",
// "1,000", "1,234.5").
std::string J_Fee_Text(std::int64_t hundredths);

// A fee total as whole yen with thousands separators, a half yen rounded up
// ("480" for 479.88).
std::string J_Fee_Total_Text(std::int64_t hundredths);

}  // namespace orvane
