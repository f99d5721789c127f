#pragma once
// The closing dates the invoice-run screen offers for a closing-day code,
// built from today: for "なし" the 30 days from 28 days before today to
// tomorrow (today chosen); for "末日" the month ends from six months back to
// the end of this month (last month's end chosen); for a day of the month
// the seven closing dates around this month's, the latest one strictly
// before today chosen when that day exists in this month.

#include <string>
#include <string_view>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

struct Simebi_List {
    std::vector<Date> dates;         // oldest first
    std::vector<std::string> texts;  // each date as "yyyy年m月d日締切"
    int selected = 0;                // the index (from 0) chosen first
};

// `label` is the text of the code's entry (M_SIME.BIKO), `day` its code.
Simebi_List Simebi_List_Make(std::string_view label, std::int64_t day, const Date& today);

// "2004年5月31日締切".
std::string Simebi_Text(const Date& d);

}  // namespace orvane
