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
//
// Each write decides on the data as it is when it runs, inside its own
// transaction: it is not made, and says why, when the month it touches has
// been closed meanwhile, when the customer of a new payment is no longer
// there, or when the payment to change is no longer stored as the screen
// showed it (corrected, deleted or invoiced by another terminal since).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/values/value.h"
#include "platform/db/database.h"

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

// What a write found when it came to act.
enum class Nyukin_Outcome {
    Done,          // written
    Gone,          // DATA.mdb no longer holds the payment (deleted, or invoiced and archived)
    Changed,       // the payment is no longer stored as it was shown
    Closed_Month,  // the payment's month, as stored or as entered, is closed
    No_Customer,   // the customer of a new payment is no longer there
    No_Method,     // the payment method entered is no longer in its master
};

// A stored payment as a screen showed it: its number and the stored
// columns it was shown from.
struct Nyukin_Shown {
    std::int64_t nno = 0;
    std::vector<platform::db::Value> stored;  // TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO
};

// The shown state of payment `nno` read from a row of T_NYUKIN holding
// (at least) those columns.
Nyukin_Shown Nyukin_Shown_Of(std::int64_t nno, const platform::db::Row& row);

// Payment `nno` as DATA.mdb holds it now; nothing when it does not.
std::optional<Nyukin_Shown> Nyukin_Shown_Read(std::int64_t nno);

struct Nyukin_Inserted {
    Nyukin_Outcome outcome = Nyukin_Outcome::Done;
    std::int64_t nno = 0;  // the new payment's number when Done
};

// Stores a new payment of customer `tscd` and lowers the customer's balance
// by KIN + NEBIKI. DbError when it cannot be stored: then nothing is.
Nyukin_Inserted Nyukin_Insert(std::int64_t tscd, const Nyukin_Values& v);

// Rewrites the payment `shown` (its customer and invoice number stay) and
// moves its customer's balance by the old KIN + NEBIKI less the new.
// DbError as for the insert.
Nyukin_Outcome Nyukin_Update(const Nyukin_Shown& shown, const Nyukin_Values& v);

// Deletes the payment `shown` and raises its customer's balance by its
// KIN + NEBIKI.
Nyukin_Outcome Nyukin_Delete(const Nyukin_Shown& shown);

// What a command of the dialog came to: an empty message when it was
// written; otherwise the message to show, nothing written, and `stale`
// when what the dialog shows changed or went under it (the stored payment,
// or the customer of a new one), so that it has nothing left to write.
struct Nyukin_Command_Result {
    std::string message;
    bool stale = false;
};

// The dialog's commands: the operations above for Nyukin_Rec (the new
// payment's customer; the payment to change, as the dialog showed it) with
// the dialog's fields.
Nyukin_Command_Result Nyukin_Insert(const QWidget& dialog);
Nyukin_Command_Result Nyukin_Update(const QWidget& dialog, const Nyukin_Shown& shown);
Nyukin_Command_Result Nyukin_Delete(const QWidget& dialog, const Nyukin_Shown& shown);

// Whether a payment of that date falls into a closed month (the month of
// System_Rec.GTDATE or earlier): the month's balance rows have counted it,
// so it is no longer entered, changed or deleted.
bool Nyukin_In_Closed_Month(const Date& d);

// The message of a payment refused for its closed month.
inline constexpr const char* Nyukin_Closed_Month_Message =
    "月締め済みの月の入金は登録・修正できません。月締めを取り消してから入力して下さい。";

}  // namespace orvane
