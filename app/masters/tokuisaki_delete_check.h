#pragma once
// Whether a customer may be deleted from the detail screen, and whether its
// collection method may still be changed there. Both look only at the live
// file DATA.mdb: archived slips and payments and any invoices do not stand
// in the way (the delete removes them too).

#include <cstdint>

namespace orvane {

enum class Tokuisaki_Delete_Guard {
    Free,           // nothing open: the delete may be asked for
    Missing,        // no such customer (deleted elsewhere)
    Balance,        // the stored balance ZAN is not 0
    Open_Sales,     // a credit slip of the customer as orderer in DATA.mdb
    Open_Payments,  // a payment of the customer in DATA.mdb
};

// The first reason, in the order above, that keeps customer `code` from
// being deleted. Database errors (DbError) go to the caller.
Tokuisaki_Delete_Guard Tokuisaki_Delete_Check(std::int64_t code);

// What the detail screen tells for a reason that keeps the customer ("" for
// Free and Missing).
const char* Tokuisaki_Delete_Guard_Text(Tokuisaki_Delete_Guard guard);

// Whether DATA.mdb holds a credit slip (KSHOHO 1) ordered by the customer,
// that is one not yet invoiced and archived.
bool Tokuisaki_Has_Live_Credit_Slips(std::int64_t code);

}  // namespace orvane
