#pragma once
// The correction of a stored customer in M_TOKUISAKI, as the customer
// detail screen saves it.

#include <cstdint>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/values/value.h"
#include "app/masters/tokuisaki_codes.h"

namespace orvane {

// The columns the detail screen writes. TSKANA, SMDATE, INITZANFLG and
// INITZANKYU (what an older installation took over, which its month rows
// tell) are never touched.
struct Tokuisaki_Changes {
    std::string TSNAME;
    std::string TSZIP;
    std::string TSADDR;
    std::string TSTEL1;
    std::string TSTEL2;
    std::string TSTEL3;
    std::int64_t SKHOHO = 0;
    std::int64_t KSHOHO = 0;
    std::int64_t KZHOHO = 0;
    std::int64_t SIME = 0;
    std::string KOZA;
    std::string MAIL;
    Currency INITZAN = 0;
    Currency ZAN = 0;
    std::int64_t PTNNO = 0;
    Value COMMENT = Null{};
    std::int64_t KSITE = 0;
};

// Writes the customer's row and stores its recomputed balance (whatever
// ZAN says), in one transaction; false when no customer has the code
// (nothing is written). `shown`, when given, is the customer as the screen
// showed it (Tokuisaki_As_Shown): one another terminal changed or deleted
// since is refused with nothing written (Master_Refused,
// Tokuisaki_Changed_Message or Tokuisaki_Gone_Message), and so is a credit
// customer's collection method changed while the customer has credit slips
// in DATA.mdb or a balance by then (Kshoho_Locked_Message), and an opening
// balance changed that a close has taken over by then, when the screen had
// left it open (Initzan_Taken_Over_Message). `checked`, when
// given, holds the row's codes to their masters as they are then
// (Tokuisaki_Codes_Refuse_Gone). Database errors (DbError) go to the caller.
bool Tokuisaki_Save(std::int64_t code, const Tokuisaki_Changes& changes, const Shown_Rows* shown = nullptr,
                    const Tokuisaki_Codes_Checked* checked = nullptr);

}  // namespace orvane
