#pragma once
// The month-end close and its cancel. The close turns the credit business
// of the month after the last closed month (System_Rec.GTDATE) into one
// balance row per credit customer (T_URIKAKE of DATA.mdb, through the work
// table W_URIKAKE of Temp.Mdb), moves the previous month's rows and the
// cash-sale slips of two months back into OldDATA.mdb, takes over opening
// balances (INITZANFLG) and advances GTDATE by one month. The cancel undoes
// the last close, bringing back the cash slips that close archived.
//
// Each runs as one transaction over the three files attached to one
// connection: a failure at any step leaves all three as they were.

#include <stdexcept>
#include <string>

namespace orvane {

// Closes the month after System_Rec.GTDATE. "" when done (also when there
// is no credit customer: then only W_URIKAKE is emptied); otherwise the
// message to show, and nothing has changed. System_Rec.GTDATE follows.
std::string Urikake_Close();

// Cancels the close of the month of System_Rec.GTDATE; "" when done,
// otherwise the message to show, and nothing has changed.
std::string Urikake_Cancel();

// A close or cancel stopped on purpose, with the message for the user.
class Urikake_Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane
