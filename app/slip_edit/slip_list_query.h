#pragma once
// The query of the slip list and of the copy picker: the slips of DATA.mdb,
// of the archive (attached as OldData to the list's connection) or both,
// newest first (SORT1 descending, then the slip number), narrowed by the
// filters. Each row gives the grid's columns DNO, URKBNNM (the kind's
// name), HTDATE_TEXT ("yyyy/mm/dd"), CNCD, CNNAME, TDNAME, HINMEI, TOTAL,
// URKBN and RD: 1 for a slip that may no longer be corrected (archived, or
// a credit slip delivered in a month the month-end close has closed), 0
// otherwise. Every typed value goes in as a bound parameter; a name filter
// matches its text anywhere in the name, "%" and "_" as themselves.
//
// The rows come with a count statement of their own: counting the sorted
// union of both files would read every row in order.

#include <optional>
#include <string>

#include "app/core/values/value.h"
#include "app/masters/tokuisaki_list_query.h"

namespace platform::forms {
class GridDataControl;
}

namespace orvane {

enum class Slip_List_Rows { Current = 0, Archive = 1, All = 2 };

// The collection-method choices: 全て, 現金分, 売掛分.
enum class Slip_List_Kshoho { All = 0, Cash = 1, Credit = 2 };

struct Slip_List_Filters {
    Slip_List_Rows Rows = Slip_List_Rows::Current;
    std::string Dno;                // slip number, equal
    std::string Urkbn{Filter_All};  // kind name, equal
    std::string Year;               // two digits: 20yy
    std::string Month;              // alone: that month of every year
    std::string Day;                // alone: that day of every month
    std::string Cncd;               // customer code, equal
    std::string Cnname;             // orderer name contains, as typed
    std::string Tdname;             // recipient name contains, as typed
    std::string Hinmei;             // goods name contains, as typed
    Slip_List_Kshoho Kshoho = Slip_List_Kshoho::All;
};

// `closed_month` is the last month the month-end close has closed
// (System_Rec.GTDATE): live credit slips delivered in it or before get RD 1.
// Without it (the copy picker, which offers every slip) live slips get 0.
List_Query Slip_List_Query(const Slip_List_Filters& filters, std::optional<Date> closed_month);

// Readies the own connection of the list's data control for the query: the
// archive attached (DbError when it cannot be), and a page cache that holds
// what a filter reads of both files, so that the count and the rows shown
// after it read the disk once.
void Slip_List_Connection_Prepare(platform::forms::GridDataControl& data);

}  // namespace orvane
