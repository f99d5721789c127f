#pragma once
// The statements of the receivables screen: the balance rows of one closed
// month (DATA.mdb for the last closed month, the archive attached as
// OldData for the earlier ones) with the customer's name, narrowed by the
// search fields, and the six column totals of exactly those rows.

#include <string>

#include "app/core/screens/list_routines.h"
#include "app/core/values/value.h"

namespace orvane {

struct Urikake_List_Filters {
    std::string Tscd;  // code, equal ("1,234" is 1234)
    std::string Name;  // name contains, as typed (blanks kept); blanks only: no condition
};

// The conditions of the search fields, as " AND (...)" with their
// parameters, kept by the screen until the next refresh.
List_Query Urikake_List_Where(const Urikake_List_Filters& filters);

// The rows of month `month`: from DATA.mdb when it is the last closed month
// (`current`), else from the archive; ordered by customer code.
List_Query Urikake_List_Query(const Date& month, bool current, const List_Query& where);

// The six sums (ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) over the rows
// of a list statement.
List_Query Urikake_List_Totals(const List_Query& rows);

// The months the archive holds balance rows of, newest first, each once.
std::string Urikake_Archived_Months_Sql();

}  // namespace orvane
