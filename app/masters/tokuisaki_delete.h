#pragma once
// The delete of a customer with everything that refers to it.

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
bool Tokuisaki_Delete();

}  // namespace orvane
