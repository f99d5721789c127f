#pragma once
// Which code a new customer may take. A customer's code stays on its rows
// after the customer row is gone: the purge of cash customers leaves a
// former credit customer's payments, invoices and month rows, and an older
// installation's files may hold slips of codes no longer in the master.
// Those rows stay, so that the balance lists of past months keep what they
// showed; a new customer under their code would inherit them (its balance
// and ledger count them, its opening balance reads as taken over, and the
// past lists name it). So a new customer never takes a code that rows of
// either file still name.

#include <cstdint>
#include <string>

namespace orvane {

// One more than the highest customer code the master or any row of
// DATA.mdb or OldDATA.mdb names (slips, standing orders, payments,
// invoices, month rows); 1 when there is none. Inside the caller's write
// transaction no other registration can take it in between.
std::int64_t Tokuisaki_Next_Code();

// Whether a slip, standing order, payment, invoice or month row of either
// file names customer code `code`.
bool Tokuisaki_Code_Has_Rows(std::int64_t code);

// The refusal of such a code for a new customer.
std::string Tokuisaki_Code_Has_Rows_Message(std::int64_t code);

}  // namespace orvane
