#pragma once
// The queries of the customer and destination pickers: every row of the
// master, narrowed by the filters typed above the list. Each filter text
// travels as a bound parameter and is matched literally (a "%" or a quote
// typed into a filter is just a character); a code that is no whole number
// matches nothing.

#include <string>

#include "app/masters/tokuisaki_list_query.h"

namespace orvane {

// The customer picker's filters as typed or chosen.
struct Tokuisaki_Picker_Filters {
    std::string Tscd;    // code, equal
    std::string Tsname;  // name contains
    std::string Tsaddr;  // address contains
    std::string Tstel1;  // phone parts, equal
    std::string Tstel2;
    std::string Tstel3;
    std::string Kshoho{Filter_All};  // collection-method name, equal
    std::string Sime{Filter_All};    // closing-day label, equal
};

// Every customer with the name of its collection method and the label of
// its closing day, also when the code has no row in its master.
std::string Tokuisaki_Picker_Base_Sql();
List_Query Tokuisaki_Picker_Query(const Tokuisaki_Picker_Filters& filters);

// The destination picker's filters as typed.
struct Todoke_Picker_Filters {
    std::string Tdcd;    // code, equal
    std::string Tdname;  // name contains
    std::string Tdaddr;  // address contains
    std::string Tdtel1;  // phone parts, equal
    std::string Tdtel2;
    std::string Tdtel3;
    std::string Biko;  // remarks contain
};

std::string Todoke_Picker_Base_Sql();
List_Query Todoke_Picker_Query(const Todoke_Picker_Filters& filters);

}  // namespace orvane
