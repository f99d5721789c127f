#pragma once
// The query of the payment-entry customer list: the credit customers with
// their balances, narrowed by the list's filters, ordered by code. Every
// typed value goes in as a bound parameter, matched literally.

#include <string>

#include "app/core/screens/list_routines.h"
#include "app/masters/tokuisaki_list_query.h"

namespace orvane {

struct Nyukin_Customer_Filters {
    std::string Tscd;    // code, equal ("1,234" is 1234)
    std::string Tsname;  // name contains, trimmed
    std::string Addr;    // address contains, trimmed
    std::string Koza;    // account holder contains, trimmed
    std::string Tel1;    // phone parts, equal as text, trimmed
    std::string Tel2;
    std::string Tel3;
    std::string Kin{Filter_All};  // 残あり: balance not 0; 残なし: balance 0
};

// The list without conditions.
std::string Nyukin_Customer_Base_Sql();

List_Query Nyukin_Customer_Query(const Nyukin_Customer_Filters& filters);

}  // namespace orvane
