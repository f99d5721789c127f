#include "app/billing/simebi_list.h"

#include <chrono>

#include "app/receivables/month_dates.h"

namespace orvane {

namespace {

using namespace std::chrono;

Date plus_days(const Date& d, std::int64_t days) { return Date{sys_days(d) + std::chrono::days(days)}; }

}  // namespace

std::string Simebi_Text(const Date& d) {
    return std::to_string(static_cast<int>(d.year())) + "年" + std::to_string(static_cast<unsigned>(d.month())) + "月" +
           std::to_string(static_cast<unsigned>(d.day())) + "日締切";
}

Simebi_List Simebi_List_Make(std::string_view label, std::int64_t day, const Date& today) {
    Simebi_List list;
    if (label == "なし") {
        for (int k = 1; k <= 30; ++k) list.dates.push_back(plus_days(today, k - 29));
        list.selected = 28;  // today
    } else if (label == "末日") {
        const Date first = First_Of_Month(today);
        for (int k = 1; k <= 7; ++k) list.dates.push_back(plus_days(Add_Months(first, k - 6), -1));
        // Last month's end, also on the last day of a month: as for a day
        // code, the latest closing date strictly before today.
        list.selected = 5;
    } else {
        // A day beyond the month's length carries over into the next month.
        const Date base = plus_days(First_Of_Month(today), day - 1);
        const int shift = day < static_cast<int>(static_cast<unsigned>(today.day())) ? 6 : 7;
        for (int k = 1; k <= 7; ++k) list.dates.push_back(Add_Months(base, k - shift));
        list.selected = 5;
    }
    for (const Date& d : list.dates) list.texts.push_back(Simebi_Text(d));
    return list;
}

}  // namespace orvane
