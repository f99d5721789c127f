#pragma once
// The customer's receivable balance: the opening balance plus the credit
// slips it ordered, less its payments and the discounts granted with them,
// over the live file DATA.mdb and the archive OldDATA.mdb. Invoices and
// month-end rows play no part.

#include <cstdint>
#include <optional>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

// The balance computed from the data; 0 for code 0 and for a code no
// customer has. Nothing when a database file cannot be read: the reason is
// put into `failure` when given.
std::optional<Currency> Tokuisaki_Zan_Calc(std::int64_t code, std::string* failure = nullptr);

// Stores the computed balance in M_TOKUISAKI.ZAN (an unknown code changes
// nothing). When the balance cannot be computed, the stored balance is kept,
// a message box says so (once no transaction is open), and the result is
// false. Computing and storing run
// in one transaction of their own, or in the caller's when one is open on
// DATA.mdb. Any other failure ends the program through the fatal-error
// report ("Tokuisaki_Zan_Update").
bool Tokuisaki_Zan_Update(std::int64_t code);

// The message of a balance that could not be computed.
std::string Tokuisaki_Zan_Failure_Text(std::int64_t code, const std::string& reason);

}  // namespace orvane
