#pragma once
// The statement of the two collection lists over W_MIKAISHU (customer code
// and invoice number equal, "1,234" read as 1234; the name contained, as
// typed without its outer blanks), and the rules by which a row turns
// yellow.

#include <string>

#include "app/core/screens/list_routines.h"
#include "app/core/values/value.h"

namespace orvane {

struct Mikaishu_List_Filters {
    std::string Tscd;
    std::string Tsname;
    std::string Sno;
};

// The rows in the table's own order (the overdue list), or by customer and
// closing date (`by_customer`, the expected-collection list). The dates
// come as "yyyy/mm/dd".
List_Query Mikaishu_List_Query(const Mikaishu_List_Filters& filters, bool by_customer);

// Overdue list: yellow once the collection date lies more than one
// calendar month back (31 January + 1 month is the end of February).
bool Mikaishu_Row_Yellow(const Date& kydate, const Date& today);

// Expected-collection list: yellow when the collection date comes within
// the next seven days (today + 7 stays white).
bool KaishuYotei_Row_Yellow(const Date& kydate, const Date& today);

}  // namespace orvane
