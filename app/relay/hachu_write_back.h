#pragma once
// The relay site's answer written onto the slips that were sent: its slip
// number into CDNO, the disclosure key into KAIJI and the day of sending
// into SSDATE, all of one answer in one transaction, which also takes the
// slips that received a result out of the record of sends without a known
// outcome.
//
// Only slips of this request are written: a result naming a slip number
// that was not sent (or no number at all) changes nothing and is reported
// back, and so is a second result for a slip (the first one is stored: the
// site took the slip, perhaps twice). A slip sent without any result is
// reported too: the site may have taken it all the same, and so is a
// result for a slip sent that has been deleted meanwhile: the site took an
// order for a slip the shop no longer has. The site's texts reach the
// database only as bound values.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/values/value.h"
#include "app/relay/hachu_reply.h"
#include "platform/db/database.h"

namespace orvane {

struct Hachu_Write_Back {
    int written = 0;                     // results stored on a slip
    std::vector<std::string> ignored;    // the orderNum texts of results for slips not sent
    std::vector<std::int64_t> repeated;  // slips named again after their first result
    std::vector<std::int64_t> missing;   // slips sent that no result names, in number order
    // Slips sent that were deleted before their result came, with the
    // site's slip number of each.
    std::vector<std::pair<std::int64_t, std::string>> vanished;
    std::set<std::int64_t> stored;  // slips that received a result
};

// DbError (with nothing written) when the transaction fails.
Hachu_Write_Back Hachu_Write_Back_Run(platform::db::Database& data, const std::vector<Hachu_Order_Result>& results,
                                      const std::set<std::int64_t>& sent, const Date& today);

// A slip number as the site sends it back: decimal digits only, no sign,
// no blanks; nothing otherwise.
std::optional<std::int64_t> Order_Num_Of(std::string_view text);

}  // namespace orvane
