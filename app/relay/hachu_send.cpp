/*
 * Runs a relay send from decision to outcome, filling one Hachu_Send_Result that every helper
 * reads and writes. Hachu_Send_Decide first chooses and records the slips, and a held or empty
 * decision stops there. Otherwise post_and_read makes and holds the request file, posts it through
 * the caller's `run`, keeps a copy of the reply and reads it. take_answer then maps the answer to
 * an outcome, writing results back or taking the rows away. end_marks always follows a post
 * attempt.
 */
#include "app/relay/hachu_send.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "app/core/values/date_routines.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/xmlrpc_post.h"
#include "platform/lock/held_file.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;
namespace net = platform::net;

namespace {

void log_send(const std::string& text) { platform::log::write("relay", text); }

// Each number gets a leading space, e.g. {12, 40} gives " 12 40", so callers append it straight
// after a colon.
std::string slip_list(const std::set<std::int64_t>& slips) {
    std::string list;
    for (const std::int64_t dno : slips) list += " " + std::to_string(dno);
    return list;
}

// A transfer that failed before any of the request could reach the site.
bool never_reached(net::NetFailure failure) {
    return failure == net::NetFailure::Address || failure == net::NetFailure::Connect ||
           failure == net::NetFailure::Tls;
}

// Takes this send's rows away again; a failure leaves them, which only
// asks once more than needed.
void unmark(db::Database& data, const Hachu_Send_Marks& marks, const std::set<std::int64_t>& slips) {
    try {
        Hachu_Unconfirmed_Unmark(data, marks);
    } catch (const std::exception& e) {
        log_send(std::string("the slips stay recorded as sent without a known outcome:") + slip_list(slips) + ": " +
                 e.what());
    }
}

// A file that cannot be opened or written only leaves a log line; the outcome does not depend on
// this copy.
void save_reply_copy(const fs::path& file, const std::string& body) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body;
    out.close();
    if (!out) log_send("the reply could not be kept in " + file.string());
}

// The site's answer, once a reply has come.
void take_answer(db::Database& data, const Hachu_Send_Job& job, Hachu_Send_Result& sent) {
    const Hachu_Send_Marks& marks = sent.decided.marks;
    const std::set<std::int64_t>& slips = sent.decided.going;
    if (sent.status != 200) log_send("the reply came with HTTP status " + std::to_string(sent.status));
    switch (sent.answer.result) {
    case Hachu_Result::Ok:
        try {
            sent.written = Hachu_Write_Back_Run(data, sent.answer.orders, sent.decided.orders, job.today);
            sent.outcome = Hachu_Outcome::Answered;
        } catch (const std::exception& e) {
            sent.outcome = Hachu_Outcome::Not_Stored;
            sent.detail = std::string("the results could not be written: ") + e.what();
            for (const Hachu_Order_Result& r : sent.answer.orders)
                sent.detail +=
                    "; orderNum " + r.order_num + " orderSlipNo " + r.order_slip_no + " openKey " + r.open_key;
        }
        return;
    case Hachu_Result::Ng:
    case Hachu_Result::Auth_Error:
    case Hachu_Result::Fault:
        sent.outcome = Hachu_Outcome::Refused;
        // e.g. "refused: NG", or "refused: fault busy (4)".
        sent.detail = "refused: " + (sent.answer.result == Hachu_Result::Fault ? "fault " + sent.answer.fault
                                                                               : sent.answer.result_text);
        unmark(data, marks, slips);
        return;
    case Hachu_Result::No_Struct: sent.detail = "the reply holds no struct"; break;
    case Hachu_Result::No_Orders: sent.detail = "\"OK\" without order results"; break;
    case Hachu_Result::Unknown: sent.detail = "result \"" + sent.answer.result_text + "\""; break;
    }
    sent.outcome = Hachu_Outcome::Unknown;
}

// The rows this send leaves, marked ended: a later question tells them
// from a send still running. A failure leaves them looking unended, which
// the question then cannot tell from a send cut off; it is logged.
void end_marks(db::Database& data, const Hachu_Send_Marks& marks, const std::set<std::int64_t>& slips) {
    try {
        Hachu_Unconfirmed_Ended(data, marks);
    } catch (const std::exception& e) {
        log_send(std::string("the send's record could not be marked ended:") + slip_list(slips) + ": " + e.what());
    }
}

// From the request of the slips going to the site's answer.
void post_and_read(db::Database& data, const Hachu_Send_Job& job, Hachu_Send_Result& sent,
                   const std::function<void(const std::function<void()>&)>& run) {
    const Hachu_Send_Marks& marks = sent.decided.marks;
    const std::set<std::int64_t>& slips = sent.decided.going;
    std::optional<platform::lock::HeldFile> request;
    try {
        const std::string text = Hachu_Request_Text(job.login, sent.decided.orders);
        fs::create_directories(job.request_file.parent_path());
        request.emplace(job.request_file, text);
    } catch (const std::exception& e) {
        sent.no_file = true;
        sent.detail = e.what();
        unmark(data, marks, slips);
        return;
    }

    XmlRpc_Reply reply;
    try {
        // `reply` is captured by reference, so `run` must return only after the post is done, even
        // when it uses another thread. `replied` is set only when no exception came.
        run([&] { reply = XmlRpc_Post(job.request_file.string(), job.site); });
        sent.replied = true;
    } catch (const net::NetError& e) {
        sent.failure = e.failure();
        sent.detail = e.what();
        // e.g. a Connect failure gives Not_Sent, so the rows are taken away below; a time-out
        // gives Unknown, and the rows stay.
        sent.outcome = never_reached(e.failure()) ? Hachu_Outcome::Not_Sent : Hachu_Outcome::Unknown;
    } catch (const std::runtime_error& e) {
        // The file could not be read back: nothing was posted.
        sent.no_file = true;
        // `outcome` stays at its default Not_Sent, so the check below takes these rows away too.
        sent.detail = e.what();
    } catch (const std::exception& e) {
        sent.outcome = Hachu_Outcome::Unknown;
        sent.detail = std::string("the post failed: ") + e.what();
    }
    // Releases the hold on the request file, whatever happened.
    request.reset();
    if (!sent.replied) {
        if (sent.outcome == Hachu_Outcome::Not_Sent) unmark(data, marks, slips);
        return;
    }

    // The copy is saved before the status or the document is looked at, so an unreadable reply is
    // kept too.
    save_reply_copy(Hachu_Response_Name(job.request_file.string()), reply.body);
    sent.status = reply.status;
    sent.readable = reply.document.has_value();
    if (!sent.readable) {
        sent.outcome = Hachu_Outcome::Unknown;
        sent.detail = "HTTP status " + std::to_string(reply.status) + ", no XML document: " + reply.parse_error;
        return;
    }
    sent.answer = Hachu_Reply_Read(reply.document->document_element());
    take_answer(data, job, sent);
}

}  // namespace

// Only rows with FLG not 0 are chosen, in rowid order.
std::vector<Hachu_Chosen> Hachu_Chosen_Slips(db::Database& temp) {
    std::vector<Hachu_Chosen> chosen;
    for (const db::Row& row : temp.query("SELECT ORDNO, CDNO, SSDATE FROM W_JFTD_UPLOAD WHERE FLG <> 0 ORDER BY rowid"))
        chosen.push_back({row.integer("ORDNO"), row.value("CDNO"), row.value("SSDATE")});
    return chosen;
}

Hachu_Send_Result Hachu_Send_Run(db::Database& data, const Hachu_Send_Job& job,
                                 const std::function<void(const std::function<void()>&)>& run) {
    Hachu_Send_Result sent;
    // Decided and recorded before the request leaves: whatever happens from
    // here on, these slips are not sent again unasked until the site's
    // answer is known.
    sent.decided = Hachu_Send_Decide(data, job.chosen, job.answers, Date_Db_Text(job.today));
    // Nothing was written, so the function returns without a post or end_marks.
    if (!sent.decided.held.empty()) {
        sent.outcome = Hachu_Outcome::Held;
        return sent;
    }
    if (!sent.decided.withdrawn.empty())
        log_send("slips deleted or no longer relay slips since they were chosen are not sent:" +
                 slip_list({sent.decided.withdrawn.begin(), sent.decided.withdrawn.end()}));
    if (!sent.decided.answered.empty())
        log_send("slips that received a result since they were chosen are not sent:" +
                 slip_list({sent.decided.answered.begin(), sent.decided.answered.end()}));
    // Every chosen slip was left out, so `marks` is empty as well.
    if (sent.decided.going.empty()) {
        sent.outcome = Hachu_Outcome::None_Left;
        return sent;
    }
    post_and_read(data, job, sent, run);
    // Rows already deleted, by unmark or by the write-back, are simply not found by the UPDATE, so
    // only rows still recorded get ENDED.
    end_marks(data, sent.decided.marks, sent.decided.going);
    return sent;
}

// stem drops only the last extension, e.g. "a.b.xml" gives "a.b-response.xml", and the copy goes
// in the same folder.
std::string Hachu_Response_Name(const std::string& request_file) {
    fs::path p(request_file);
    return (p.parent_path() / (p.stem().string() + "-response.xml")).string();
}

}  // namespace orvane
