#pragma once
// The query of the invoice list: the invoices of DATA.mdb (each customer's
// latest), narrowed by the nine filters in this order: invoice number, the
// year, month and day of the issue date, those of the closing date, a part
// of the customer name, the customer code. A date part is its own condition
// (a month alone finds that month of every year); a two-digit year is
// 20yy, and a year that is no number the year 2000. Every typed value goes
// in as a bound parameter: the name matches its text literally, and a
// number field holding no whole number matches nothing.

#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

struct Seikyu_History_Filters {
    std::string Sno;
    std::string SkYear, SkMonth, SkDay;  // issue date SKDATE
    std::string SmYear, SmMonth, SmDay;  // closing date SMDATE
    std::string Tskana;                  // part of CNNAME
    std::string Tscd;
};

// The statement of the unfiltered list.
std::string Seikyu_History_Base_Sql();

List_Query Seikyu_History_Query(const Seikyu_History_Filters& filters);

}  // namespace orvane
