#include "app/relay/jftd_hachu_upload.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/relay_request_file.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_request.h"
#include "app/relay/hachu_send.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_site.h"
#include "app/relay/sending_notice.h"
#include "platform/db/database.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;
namespace pf = platform::forms;

namespace {

constexpr const char* Place = "JFTD_Hachu_Upload";

// The ticked rows as orders, and their slip numbers.
struct Marked_Rows {
    std::vector<Hachu_Members> orders;
    std::vector<std::int64_t> dnos;  // the slip of each order
    std::set<std::int64_t> slips;
};

Marked_Rows marked_rows() {
    Marked_Rows rows;
    for (const db::Row& row : Temp_Db().query("SELECT * FROM W_JFTD_UPLOAD WHERE FLG <> 0 ORDER BY rowid")) {
        rows.orders.push_back(Hachu_Order_Members(row));
        rows.dnos.push_back(row.integer("ORDNO"));
        rows.slips.insert(row.integer("ORDNO"));
    }
    return rows;
}

// The rows without the slips in `left_out`.
Marked_Rows without(const Marked_Rows& rows, const std::vector<std::int64_t>& left_out) {
    Marked_Rows kept;
    for (std::size_t i = 0; i < rows.orders.size(); ++i) {
        if (std::find(left_out.begin(), left_out.end(), rows.dnos[i]) != left_out.end()) continue;
        kept.orders.push_back(rows.orders[i]);
        kept.dnos.push_back(rows.dnos[i]);
        kept.slips.insert(rows.dnos[i]);
    }
    return kept;
}

// Slips of an earlier send whose outcome is unknown go again only when the
// user says so; otherwise they are left out. The answer holds for the
// retries of this send.
Marked_Rows ask_about_unconfirmed(const Marked_Rows& rows, const std::set<std::int64_t>& unconfirmed,
                                  std::optional<bool>& resend) {
    std::vector<std::int64_t> held;
    for (const std::int64_t dno : rows.dnos)
        if (unconfirmed.contains(dno)) held.push_back(dno);
    if (held.empty()) return rows;
    if (!resend) {
        pf::set_hourglass(false);
        resend = pf::message_box(Relay_Message_Resend_Question(held), pf::MsgButtons::YesNo, Relay_Title_Resend,
                                 pf::MsgIcon::Question) == pf::MsgResult::Yes;
        std::string list;
        for (const std::int64_t dno : held) list += " " + std::to_string(dno);
        platform::log::write("relay", std::string("slips sent before without a known outcome are ") +
                                          (*resend ? "sent again:" : "left out:") + list);
    }
    return *resend ? rows : without(rows, held);
}

// Shows a failure and writes it to the log.
void report_failure(const std::string& message, const std::string& detail) {
    platform::log::write("relay", "send failed: " + detail);
    pf::set_hourglass(false);
    pf::message_box(message, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
}

enum class Next { Stop, Again };

void report_results(const Hachu_Write_Back& done) {
    for (const std::string& ignored : done.ignored)
        platform::log::write("relay", "a result for a slip not sent was ignored: orderNum \"" + ignored + "\"");
    for (const std::int64_t dno : done.repeated)
        platform::log::write("relay", "slip " + std::to_string(dno) + " was named again; its first result was kept");
    for (const std::int64_t dno : done.missing)
        platform::log::write("relay", "slip " + std::to_string(dno) + " was sent but the reply holds no result for it");
    pf::set_hourglass(false);
    if (done.missing.empty() && done.repeated.empty() && done.ignored.empty()) {
        pf::message_box(Relay_Message_Sent, pf::MsgButtons::Ok, "正常終了", pf::MsgIcon::Information);
        return;
    }
    pf::message_box(Relay_Message_Results_Mismatch(done.written, done.missing, done.repeated, done.ignored),
                    pf::MsgButtons::Ok, Relay_Title_Mismatch, pf::MsgIcon::Exclamation);
}

// What happened when the site's answer cannot be known, in the shop's words.
std::string unknown_what(const Hachu_Send_Result& sent) {
    if (sent.failure) return Relay_Unknown_Network(*sent.failure);
    if (sent.replied && sent.status != 200) return Relay_Unknown_Http(sent.status);
    if (!sent.readable) return Relay_Unknown_Reply("");
    if (sent.answer.result == Hachu_Result::No_Orders) return Relay_Unknown_No_Orders;
    return Relay_Unknown_Reply(sent.answer.result_text);
}

Next report_refusal(const Hachu_Send_Result& sent) {
    pf::set_hourglass(false);
    switch (sent.answer.result) {
    case Hachu_Result::Ng:
        pf::message_box(Relay_Message_Ng, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
        return Next::Stop;
    case Hachu_Result::Auth_Error:
        return pf::message_box(Relay_Message_Auth, pf::MsgButtons::YesNo, "認証エラー") == pf::MsgResult::Yes
                   ? Next::Again
                   : Next::Stop;
    default: report_failure(Relay_Message_Fault(sent.answer.fault), sent.detail); return Next::Stop;
    }
}

// One attempt after the card was answered.
Next send_once(const Marked_Rows& rows) {
    pf::HourglassScope busy;
    pf::set_hourglass(true);
    const Hachu_Login login{System_Rec.JUid, System_Rec.JPass, Ansho_Position, Ansho_Number};
    Hachu_Send_Job job;
    job.request_file = fs::path(Jftd_Folder) / Relay_Request_File_Name;
    job.slips = rows.slips;
    job.site = Relay_Site_In_Use();
    job.today = Today();
    try {
        job.request = Hachu_Request_Text(login, rows.orders);
    } catch (const std::exception& e) {
        report_failure(Relay_Message_No_File, e.what());
        return Next::Stop;
    }
    Hachu_Send_Result sent;
    try {
        sent = Hachu_Send_Run(Data_Db(), job, Run_While_Sending);
    } catch (...) {
        // The slips could not be recorded as being sent: nothing went.
        if (Data_Busy_Told(Place)) return Next::Stop;
        report_failure(Relay_Message_Not_Recorded(Error_Description(Place)), "the slips could not be recorded");
        return Next::Stop;
    }
    const std::vector<std::int64_t> slips(rows.slips.begin(), rows.slips.end());
    switch (sent.outcome) {
    case Hachu_Outcome::Not_Sent:
        report_failure(sent.no_file ? Relay_Message_No_File : Relay_Message_Network(*sent.failure), sent.detail);
        return Next::Stop;
    case Hachu_Outcome::Answered: report_results(sent.written); return Next::Stop;
    case Hachu_Outcome::Not_Stored: report_failure(Relay_Message_Not_Stored, sent.detail); return Next::Stop;
    case Hachu_Outcome::Refused: return report_refusal(sent);
    case Hachu_Outcome::Unknown:
        report_failure(Relay_Message_Unknown(unknown_what(sent), slips, sent.replied),
                       "the outcome is unknown, the slips stay recorded: " + sent.detail);
        return Next::Stop;
    }
    return Next::Stop;
}

}  // namespace

void JFTD_Hachu_Upload() {
    // The send waits for the site with the program's windows live; a second
    // send meanwhile would post the same slips again.
    static bool sending = false;
    if (sending) {
        platform::log::write("relay", "a send was asked for while one is running; nothing done");
        return;
    }
    sending = true;
    const struct Done {
        ~Done() { sending = false; }
    } done;

    std::optional<bool> resend;
    for (;;) {
        F_JFTD_Ansho_Show();
        if (Ansho_Ok == 0) return;
        Marked_Rows rows;
        std::set<std::int64_t> unconfirmed;
        try {
            rows = marked_rows();
            unconfirmed = Hachu_Unconfirmed_Read(Data_Db());
        } catch (...) {
            if (Data_Busy_Told(Place)) return;
            Fatal_Error(Place);
        }
        rows = ask_about_unconfirmed(rows, unconfirmed, resend);
        if (rows.orders.empty()) return;
        if (send_once(rows) == Next::Stop) return;
    }
}

}  // namespace orvane
