#pragma once
// The balance list print of the receivables screen: the rows the screen
// shows (its statement, run again here over DATA.mdb with the archive
// attached), 39 customers a page on A4 with code, name and the five
// amounts, then a line counting the customers and totalling the amounts,
// into "Zandaka.cid" from the form "売掛残高一覧表.FVF", previewed for the
// printer of the lists (PRINTER4). Messages stand above `button`.

#include "app/core/screens/list_routines.h"
#include "app/core/values/value.h"

class QWidget;

namespace orvane {

// `month` is the month of the list, named on every page.
void Zandaka_List_Print(const List_Query& rows, const Date& month, QWidget* button);

}  // namespace orvane
