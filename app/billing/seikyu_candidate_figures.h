#pragma once
// What an invoice candidate counts for one customer and closing date, as
// DATA.mdb stands: the gathering writes it into the work tables, and the
// commit works it out again inside its own transaction, so that it commits
// only a candidate that is still what the shop was shown. Every statement
// names the live file's tables as "main.", so that both work on a
// connection with the archive and the work file attached.

#include <cstdint>
#include <string>

#include "app/core/values/value.h"
#include "platform/db/database.h"

namespace orvane {

// A billed slip as the invoice lists it: a row of W_SEIKYUS without its
// line number.
struct Seikyu_Slip_Line {
    platform::db::Value hiduke;  // the slip's date, as stored
    std::string hinmei, tdname;  // half-width, "" when blank
    Currency kin = 0, tax = 0;
    bool operator==(const Seikyu_Slip_Line&) const = default;
};

// The columns of T_URIAGE a line is made from.
inline constexpr const char* Seikyu_Slip_Columns = "DNO, CNCD, HTDATE, HINMEI, TDNAME, TOTAL, TAX";

// The customer's credit slips up to the closing date that no invoice has
// billed: the statement's tail, with the customer's code and
// Seikyu_Day_After(closing) as its parameters.
inline constexpr const char* Seikyu_Open_Slips_From =
    " FROM main.T_URIAGE WHERE CNCD = ? AND HTDATE < ? AND KSHOHO = 1 AND SNO = 0";

// The line of a slip read with (at least) those columns.
Seikyu_Slip_Line Seikyu_Slip_Line_Of(const platform::db::Row& slip);

// Whether a billing method carries the balance forward: 0, and an empty
// method is not 0.
bool Seikyu_Carries_Balance(const platform::db::Value& skhoho);

// The number of the customer's latest invoice, 0 before the first: what
// the candidate builds on, by identity. An invoice number is never given
// back, so another number means the invoice was cancelled, made again or
// superseded, whatever its amount.
std::int64_t Seikyu_Previous_Invoice(platform::db::Database& data, std::int64_t tscd);

// The customer's previous balance: its latest invoice's amount, or its
// opening balance before the first invoice.
Currency Seikyu_Previous_Balance(platform::db::Database& data, std::int64_t tscd);

// Payments and discounts of the customer up to the closing date (a date
// with a time of day counts to its day) that no invoice has counted.
Currency Seikyu_Open_Payments(platform::db::Database& data, std::int64_t tscd, const Date& closing);

// The day after the closing date, as statements compare dates with it.
std::string Seikyu_Day_After(const Date& closing);

}  // namespace orvane
