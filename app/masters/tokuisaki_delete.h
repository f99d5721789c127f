#pragma once
// The delete of a customer with everything that refers to it.

#include "app/masters/tokuisaki_as_shown.h"

namespace orvane {

// Deletes the customer Tokuisaki_Rec.TSCD with its invoices, payments,
// slips (with their lines) and month-end rows in DATA.mdb and OldDATA.mdb,
// its standing orders in DATA.mdb, and last the customer itself: all in one
// transaction, so it happens wholly or not at all. The detail screen decides
// beforehand whether the customer may go; a code of 0 or less (no customer
// loaded) deletes nothing. True when deleted. Another terminal's lock is
// told in Japanese and deletes nothing (false); any other failure ends the
// program through the fatal-error report ("Tokuisaki_Delete"), with nothing
// deleted.
//
// `shown`, when given, is the customer as the screen showed it: inside the
// transaction, before anything goes, the screen's decision is made again on
// the data as it is then. A customer another terminal changed or deleted
// since, or whose slips in DATA.mdb are no longer those shown (a slip
// entered meanwhile would go with it unseen), or that has by then what
// keeps a customer (Tokuisaki_Delete_Check), is refused with nothing
// deleted (Master_Refused with the shop's message).
bool Tokuisaki_Delete(const Tokuisaki_As_Shown* shown = nullptr);

}  // namespace orvane
