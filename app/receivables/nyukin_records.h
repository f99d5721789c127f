#pragma once
// The payments of credit customers (T_NYUKIN) and the balance of their
// customer (M_TOKUISAKI.ZAN), which every stored, changed or deleted payment
// moves by exactly the change of KIN + NEBIKI; the balance is never
// recomputed here. A payment and its customer's balance are written in one
// transaction, so neither is ever stored without the other.
//
// Open payments live in DATA.mdb; the invoice run moves the payments it
// counts into OldDATA.mdb, where they are only read. A payment number is
// never given twice, in either file.

#include <cstdint>
#include <optional>
#include <string>

#include "app/core/values/value.h"

class QWidget;

namespace orvane {

// Where a payment row lives: DATA.mdb (open) or OldDATA.mdb (invoiced).
enum class Nyukin_Source { Current = 0, Archive = 1 };

// A payment as the dialog gives it.
struct Nyukin_Values {
    std::optional<Date> NYDATE;  // nothing: stored as Null
    std::int64_t NYHOHO = 0;
    Currency KIN = 0;
    Currency NEBIKI = 0;
    std::string BIKO;  // as entered; "" for an empty note
};

// The payment dialog's fields read by their control names: In_Nydate(0) to
// (2) through Date_Make, In_Nyhoho through To_Long, In_KIN and In_Nebiki
// through To_Currency (a blank or non-numeric text is 0), In_BIKO as it is.
Nyukin_Values Nyukin_Values_Of(const QWidget& dialog);

// Stores a new payment of customer `tscd` and lowers the customer's balance
// by KIN + NEBIKI (a missing customer row: the payment alone). Returns the
// payment's number. DbError when it cannot be stored: then nothing is.
std::int64_t Nyukin_Insert(std::int64_t tscd, const Nyukin_Values& v);

// Rewrites payment `nno` (its customer and invoice number stay) and moves
// its customer's balance by the old KIN + NEBIKI less the new. False when
// DATA.mdb has no such payment (nothing changed). DbError as for the insert.
bool Nyukin_Update(std::int64_t nno, const Nyukin_Values& v);

// Deletes payment `nno` and raises its customer's balance by its KIN +
// NEBIKI. False when DATA.mdb has no such payment.
bool Nyukin_Delete(std::int64_t nno);

// The dialog's commands: the operations above for Nyukin_Rec (the new
// payment's customer, the payment to change) with the dialog's fields.
// "" when done (also when the payment had gone meanwhile); otherwise the
// message to show, and nothing was written.
std::string Nyukin_Insert(const QWidget& dialog);
std::string Nyukin_Update(const QWidget& dialog);
std::string Nyukin_Delete(const QWidget& dialog);

// Whether a payment of that date falls into a closed month (the month of
// System_Rec.GTDATE or earlier): the month's balance rows have counted it,
// so it is no longer entered, changed or deleted.
bool Nyukin_In_Closed_Month(const Date& d);

}  // namespace orvane
