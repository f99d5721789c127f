#pragma once
// The customer ledger: the whole credit history of one customer (opening
// balance, credit sales, payments, invoices; live and archived alike) in
// the work table W_MOTOCHO of Temp.Mdb, ordered by HIDUKE, RKBN, NO and
// Id, with the date parts shown where the date changes and the balance
// after each row. The customer detail screen shows the table.

#include <cstdint>
#include <string>

namespace orvane {

// Replaces W_MOTOCHO by the ledger of customer `code`; an unknown code
// leaves it empty. "" when built; otherwise the message to show, and
// W_MOTOCHO is left empty rather than holding another customer's ledger.
std::string Motocho_Data_Create(std::int64_t code);

}  // namespace orvane
