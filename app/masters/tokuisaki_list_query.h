#pragma once
// The query of the customer list: every customer with the names of its
// collection method, closing day and billing method, narrowed by the
// eleven filters of the list screen. Every filter text goes in as a bound
// parameter, matched literally.

#include <string>
#include <string_view>
#include <vector>

#include "app/core/screens/list_routines.h"

namespace orvane {

// The first item of each drop-down filter: no condition.
inline constexpr std::string_view Filter_All = "全て";
inline constexpr std::string_view Zan_Remaining = "残あり";
inline constexpr std::string_view Zan_Settled = "残なし";

// The filters as typed or chosen.
struct Tokuisaki_List_Filters {
    std::string Tscd;  // code, equal
    std::string Name;  // name contains
    std::string Addr;  // address contains
    std::string Tel1;  // phone parts, equal
    std::string Tel2;
    std::string Tel3;
    std::string Kshoho{Filter_All};  // collection-method name, equal
    std::string Skhoho{Filter_All};  // billing-method name, equal
    std::string Sime{Filter_All};    // closing-day label, equal
    std::string Zan{Filter_All};     // 残あり: balance not 0; 残なし: balance 0
    std::string Comment;             // note contains
};

// The statement without any condition, as the list shows it first.
std::string Tokuisaki_List_Base_Sql();

// The statement for the filters. A text filter takes part unless it is
// blank, a drop-down filter unless it shows Filter_All. A code that is not a
// whole number matches no customer.
List_Query Tokuisaki_List_Query(const Tokuisaki_List_Filters& filters);

}  // namespace orvane
