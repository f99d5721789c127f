#pragma once
// One relay send from its request to the slips, without a window: which of
// the chosen slips go, decided and recorded in DATA.mdb as sent with an
// outcome not known yet in one transaction (hachu_send_decision.h), the
// request file of those made from the slips as they are then and held
// (hachu.xml, for the owner alone), the post, the reply kept as
// hachu-response.xml and read, and then what the reply allows:
//
// - "OK" with results: they are written onto the slips, and those slips
//   leave the record in the same transaction; a slip the results do not
//   name stays recorded. A slip is marked sent only while it is as the
//   request carried it (hachu_write_back.h).
// - A refusal the site states ("NG", "AuthError", a fault), or a post that
//   certainly never reached the site (no address, no connection, a
//   certificate not trusted, no request file to read): the rows this send
//   wrote are taken away again.
// - Anything else: a time-out, a connection cut, a reply over the size
//   limit, a reply without a readable result (empty, no XML document, no
//   struct, "OK" without results, a result of another name), and a program
//   ended during the post. The record stays, marked ended: the site may
//   have taken the orders, and a later send asks before it sends one of
//   them again.
//
// The reply's HTTP status decides nothing by itself: a reply is taken for
// what its document says, whatever the status.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/values/value.h"
#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_request.h"
#include "app/relay/hachu_send_decision.h"
#include "app/relay/hachu_write_back.h"
#include "app/relay/relay_site.h"
#include "platform/db/database.h"
#include "platform/net/http.h"

namespace orvane {

enum class Hachu_Outcome {
    Not_Sent,    // nothing reached the site
    Answered,    // "OK": the results are on the slips (`written` says which)
    Not_Stored,  // "OK", but the results could not be written: the slips stay recorded
    Refused,     // the site took nothing ("NG", "AuthError" or a fault: see `answer`)
    Unknown,     // whether the site took the orders cannot be known
    Held,        // slips recorded by another send wait for the shop's answer: nothing done
    None_Left,   // every slip chosen was left out: nothing done
};

// The ticked rows of W_JFTD_UPLOAD (Temp.Mdb), in the table's order: the
// slips chosen, in the state they were chosen.
std::vector<Hachu_Chosen> Hachu_Chosen_Slips(platform::db::Database& temp);

struct Hachu_Send_Job {
    std::filesystem::path request_file;  // hachu.xml in the JFTD folder
    Hachu_Login login;
    std::vector<Hachu_Chosen> chosen;  // the slips chosen
    Hachu_Resend_Answers answers;      // about slips recorded by another send
    Relay_Site site;
    Date today;  // the day written as the day of sending
};

struct Hachu_Send_Result {
    Hachu_Outcome outcome = Hachu_Outcome::Not_Sent;
    Hachu_Send_Decision decided;                       // the slips that went (`going`) and those that did not
    std::string detail;                                // what happened, for the log
    std::optional<platform::net::NetFailure> failure;  // why the transfer gave no reply
    bool no_file = false;                              // the request file could not be made or read
    bool replied = false;                              // a reply came (kept as hachu-response.xml)
    long status = 0;                                   // its HTTP status
    bool readable = false;                             // it is an XML document
    Hachu_Reply answer;                                // what it says
    Hachu_Write_Back written;                          // on Answered
};

// Runs the send. `run` is given the post to run and returns when it is
// done (on a thread of its own under the "送信中" notice, or at once).
// Held: the shop is to be asked about `decided.held`, and the send run
// again with its answers (the rows of each slip it was shown). Throws
// platform::db::DbError when the slips cannot be recorded: then nothing
// was posted.
Hachu_Send_Result Hachu_Send_Run(platform::db::Database& data, const Hachu_Send_Job& job,
                                 const std::function<void(const std::function<void()>&)>& run);

// The reply copy's name for a request file: its extension replaced by
// "-response.xml" ("hachu.xml" gives "hachu-response.xml").
std::string Hachu_Response_Name(const std::string& request_file);

}  // namespace orvane
