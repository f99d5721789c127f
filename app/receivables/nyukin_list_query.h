#pragma once
// The query of the payment list: the open payments of DATA.mdb, the
// invoiced ones of the archive (attached as OldData), or both, with their
// total (KIN + NEBIKI), customer and method names, newest payment first.
// Each row carries where it lives (SRC: 0 DATA.mdb, 1 the archive) and
// whether it may still change (RD: 1 archived, or dated in a closed month;
// 0 otherwise). Every typed value goes in as a bound parameter.

#include <string>

#include "app/core/screens/list_routines.h"
#include "app/masters/tokuisaki_list_query.h"

namespace orvane {

enum class Nyukin_List_Rows { Current = 0, Archive = 1, All = 2 };

struct Nyukin_List_Filters {
    Nyukin_List_Rows Rows = Nyukin_List_Rows::Current;
    std::string Year;                // two digits: 20yy
    std::string Month;               // alone: that month of every year
    std::string Day;                 // alone: that day of every month
    std::string Tscd;                // code, equal
    std::string Tsname;              // name contains, as typed (blanks kept)
    std::string Koza;                // account holder contains, as typed
    std::string Nyhoho{Filter_All};  // method name, equal
    std::string Kin;                 // total (payment + fee), equal ("1,000" is 1000)
};

// The current payments without conditions.
std::string Nyukin_List_Base_Sql();

List_Query Nyukin_List_Query(const Nyukin_List_Filters& filters);

}  // namespace orvane
