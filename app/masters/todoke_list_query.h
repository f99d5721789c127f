#pragma once
// The query of the delivery-destination list: every destination, narrowed
// by the seven filters of the list screen. Every filter text goes in as a
// bound parameter, matched literally.

#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

// The filters as typed.
struct Todoke_List_Filters {
    std::string Tdcd;    // code, equal ("007" finds 7)
    std::string Tdname;  // name contains
    std::string Tdaddr;  // address contains
    std::string Tdtel1;  // phone parts, equal
    std::string Tdtel2;
    std::string Tdtel3;
    std::string Biko;  // remarks contain
};

// The statement without any condition, as the list shows it first.
std::string Todoke_List_Base_Sql();

// The statement for the filters; a filter takes part unless it is blank.
// A code that is not a whole number matches no destination.
List_Query Todoke_List_Query(const Todoke_List_Filters& filters);

}  // namespace orvane
