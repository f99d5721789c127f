#pragma once
// The relay site's answer written onto the slips that were sent: its slip
// number into CDNO, the disclosure key into KAIJI and the day of sending
// into SSDATE, all of one answer in one transaction, which also takes the
// slips that received a result out of the record of sends without a known
// outcome.
//
// A result stands for the slip as the request carried it. Inside the
// transaction each slip is read again and its order made once more: only a
// slip whose order is still the one sent is marked sent. A slip corrected
// during the post (in anything the site receives), or turned own-shop,
// gets the site's numbers but no day of sending: the site holds it as it
// was, so it is reported, never as simply sent, and waits to be sent
// again. A slip deleted during the post is reported with the site's number:
// the site took an order the shop no longer has.
//
// Only slips of this request are written: a result naming a slip number
// that was not sent (or no number at all) changes nothing and is reported
// back, and so is a second result for a slip (the first one is stored: the
// site took the slip, perhaps twice). A slip sent without any result is
// reported too: the site may have taken it all the same. The site's texts
// reach the database only as bound values.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/values/value.h"
#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_request.h"
#include "platform/db/database.h"

namespace orvane {

// A slip whose result came for a version it no longer has.
struct Hachu_Stale_Result {
    std::int64_t dno = 0;
    std::string slip_no;               // the site's slip number
    std::vector<std::string> members;  // the order's members that differ now (none for an own-shop slip)
    bool operator==(const Hachu_Stale_Result&) const = default;
};

struct Hachu_Write_Back {
    int written = 0;                     // results stored on a slip as it was sent
    std::vector<std::string> ignored;    // the orderNum texts of results for slips not sent
    std::vector<std::int64_t> repeated;  // slips named again after their first result
    std::vector<std::int64_t> missing;   // slips sent that no result names, in number order
    // Slips sent that were deleted before their result came, with the
    // site's slip number of each.
    std::vector<std::pair<std::int64_t, std::string>> vanished;
    std::vector<Hachu_Stale_Result> changed;   // corrected during the post: left unsent
    std::vector<Hachu_Stale_Result> own_shop;  // turned own-shop during the post: left unsent
    std::set<std::int64_t> stored;             // slips that received a result
};

// `sent`: the orders as the request carried them; `today` the day of
// sending, on which they were made. DbError (with nothing written) when
// the transaction fails.
Hachu_Write_Back Hachu_Write_Back_Run(platform::db::Database& data, const std::vector<Hachu_Order_Result>& results,
                                      const std::vector<Hachu_Members>& sent, const Date& today);

// A slip number as the site sends it back: decimal digits only, no sign,
// no blanks; nothing otherwise.
std::optional<std::int64_t> Order_Num_Of(std::string_view text);

}  // namespace orvane
