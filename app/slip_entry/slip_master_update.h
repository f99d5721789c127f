#pragma once
// The destination and customer masters updated from a slip: the slip's
// destination block goes into M_TODOKE and its orderer block into
// M_TOKUISAKI, as a new row when the code is new (a blank code takes the
// highest code + 1; for a customer, past every code rows of either file
// name, Tokuisaki_Next_Code) and as a change of the row otherwise.
//
// Both work on DATA.mdb (Data_Db()). Inside the caller's open transaction
// they take part in it, so that the slip insert stores all or nothing;
// otherwise they run in an immediate transaction of their own, so that two
// stations registering at once cannot take the same new code. Database
// failures raise platform::db::DbError.

#include <cstdint>

#include "app/slip_entry/slip_insert_fields.h"

class QWidget;

namespace orvane {

// Returns the destination code written.
std::int64_t Todoke_Save_From_Slip(const Slip_Fields& fields);
std::int64_t Todoke_Save_From_Slip(const QWidget* form);

// Returns the customer code written. A new customer's collection method
// (and for a credit customer its billing and tax methods and closing day)
// comes from the slip only when the slip had no code; a changed customer
// keeps its terms and its delivery-slip layout pattern. A typed code no
// customer has that rows of a former customer still name is refused
// (Slip_Refused, Tokuisaki_Code_Has_Rows_Message) with nothing written.
std::int64_t Tokuisaki_Save_From_Slip(const Slip_Fields& fields);
std::int64_t Tokuisaki_Save_From_Slip(const QWidget* form);

}  // namespace orvane
