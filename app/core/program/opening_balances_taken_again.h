#pragma once
// The customers whose opening balance a close of an earlier version (this
// computer's before its update, or another's not yet updated) took over a
// second time, looked for by the start after each close and told once.
// The program's log names each with its month and amount, a hundred to a
// line (past 5,000 customers it counts the rest), and one message tells
// the shop how many, which month to cancel back to, and that closing again
// sets the month rows right. A start that finds what this computer has
// told already writes one log line and shows nothing.

#include <optional>
#include <string>
#include <vector>

#include "app/core/schema/opening_balance_takeover.h"

namespace orvane {

// The registry values that keep the last closed month this computer looked
// at, and what it told.
inline constexpr const char* Taken_Again_Looked_Value = "TakenAgainLookedAt";
inline constexpr const char* Taken_Again_Told_Value = "TakenAgainTold";

// What a start found: the customers, and the file and last closed month
// it looked at.
struct Taken_Again_Found {
    std::string looked_at;
    std::vector<schema::Taken_Again> customers;
};

// The customers of DATA.mdb and OldDATA.mdb whose opening balance a close
// took over a second time (schema::opening_balances_taken_again), looked
// for when DATA.mdb's last closed month is another than at this computer's
// last look: only a close makes one, so the start reads no month row
// between two closes. (A cancel and a close again by another version
// between two starts, ending on the month looked at, wait for the next
// close.) Nothing when it did not look; DbError when the files cannot be
// read. The look counts as made once its finding is told.
std::optional<Taken_Again_Found> Opening_Balances_Taken_Again_Look();

// The shop's message about `found` (not empty).
std::string Opening_Balances_Taken_Again_Text(const std::vector<schema::Taken_Again>& found);

// Logs and tells what a start `found` as above, then notes the look made
// (a start ended before it looks again); with none found, forgets what was
// told, so that a second takeover made after the shop set the rows right
// is told again; nothing when the start did not look.
void Opening_Balances_Taken_Again_Tell(const std::optional<Taken_Again_Found>& found);

}  // namespace orvane
