#pragma once
// The relay site's answer written onto the slips that were sent: its slip
// number into CDNO, the disclosure key into KAIJI and the day of sending
// into SSDATE, all of one answer in one transaction, which also takes the
// slips that received a result out of the record of sends without a known
// outcome.
//
// A result stands for the slip as the request carried it, and the site
// holds that order from now on: every slip still there gets the site's
// numbers and the day of sending, so that every screen and every later send
// sees a slip the site holds, which goes again only when the shop, asked,
// says so. Inside the transaction each slip is read again and its order
// made once more, to tell the shop what the site's order no longer shows:
// a slip corrected during the post in its own fields (anything the site
// receives from the slip), or turned own-shop, is reported with the site's
// number, never as simply sent: the shop corrects or cancels that order on
// the site. A master's label that changed meanwhile (the purpose's name) is
// no correction of the slip: the site got the label as it was, and the log
// says so. A slip deleted during the post is reported with the site's
// number: the site took an order the shop no longer has.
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
    int written = 0;                     // results stored on a slip
    std::vector<std::string> ignored;    // the orderNum texts of results for slips not sent
    std::vector<std::int64_t> repeated;  // slips named again after their first result
    std::vector<std::int64_t> missing;   // slips sent that no result names, in number order
    // Slips sent that were deleted before their result came, with the
    // site's slip number of each.
    std::vector<std::pair<std::int64_t, std::string>> vanished;
    std::vector<Hachu_Stale_Result> changed;     // corrected during the post: the site holds the earlier version
    std::vector<Hachu_Stale_Result> own_shop;    // turned own-shop during the post: the site holds an order
    std::vector<Hachu_Stale_Result> relabelled;  // only a master's label changed: the site got it as it was
    std::set<std::int64_t> stored;               // slips that received a result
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
