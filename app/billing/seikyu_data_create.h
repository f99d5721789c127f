#pragma once
// The invoice candidates of one closing run: for every credit customer of a
// closing-day code not yet billed up to the closing date, one row of
// W_SEIKYU (previous balance, payments, purchases, tax, amount to bill, the
// two ticks, and for the commit's comparison the run's closing-day code and
// the number of the customer's latest invoice) and one row of W_SEIKYUS per
// unbilled credit slip up to that date, both in Temp.Mdb. DATA.mdb is only
// read.

#include <cstdint>

#include "app/core/values/value.h"

namespace orvane {

// Replaces the content of both work tables with the candidates of closing
// code `code` (M_TOKUISAKI.SIME) and `closing_date`. The tables are written
// in one transaction, so a failure (DbError) leaves the previous run's
// candidates as they were. A slip or payment dated on the closing date is
// included, also when its date carries a time of day.
void Seikyu_Data_Create(std::int64_t code, const Date& closing_date);

// The clean-up of the candidates, also the third state of the screen's
// all-rows tick: rows with nothing carried, paid or bought go; a row that
// only carries a balance is not ticked for closing; an invoice is ticked for
// printing only when it is closed and bills a positive amount.
inline constexpr const char* Seikyu_Delete_Empty_Sql = "DELETE FROM W_SEIKYU WHERE ZENZAN=0 AND NYUKIN=0 AND KAIAGE=0";
inline constexpr const char* Seikyu_Untick_Close_Sql = "UPDATE W_SEIKYU SET SIMEFLG=0 WHERE NYUKIN=0 AND KAIAGE=0";
inline constexpr const char* Seikyu_Untick_Print_Sql = "UPDATE W_SEIKYU SET PRINTFLG=0 WHERE SIMEFLG=0 OR TOTAL<=0";

}  // namespace orvane
