#pragma once
// The candidate queries of the telephone search: the destinations (or
// customers) whose phone parts begin with the typed parts. The third part
// always takes part; the first two only when they are not blank. They travel
// as bound parameters and are matched literally as prefixes.

#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

struct Tel_Parts {
    std::string tel1, tel2, tel3;
};

// Columns CD, NM, ADDR, TEL1, TEL2, TEL3, in the order the database gives.
List_Query Todoke_Tel_Sql(const Tel_Parts& parts);
List_Query Tokuisaki_Tel_Sql(const Tel_Parts& parts);

}  // namespace orvane
