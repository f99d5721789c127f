#include "app/relay/jftd_hachu_upload.h"

#include <filesystem>
#include <set>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/relay_request_file.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_send.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_site.h"
#include "app/relay/sending_notice.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace pf = platform::forms;

namespace {

constexpr const char* Place = "JFTD_Hachu_Upload";

// What the shop said during one send, kept for its retries: its answers
// about slips recorded by another send, and the slips it was told were not
// sent since they had changed after they were chosen.
struct Send_Answers {
    Hachu_Resend_Answers resend;
    std::set<std::int64_t> told;
};

std::string slip_list(const std::vector<std::int64_t>& slips) {
    std::string list;
    for (const std::int64_t dno : slips) list += " " + std::to_string(dno);
    return list;
}

// Slips of another send whose outcome is unknown, or which is still
// running, go again only when the user says so; otherwise they are left
// out. The answer holds for the record rows the user was asked about, for
// the retries of this send; a send recorded after the question is asked
// about again.
void ask_about_held(const std::vector<Hachu_Held>& held, Hachu_Resend_Answers& answers) {
    pf::set_hourglass(false);
    std::vector<std::pair<std::int64_t, Hachu_Record_State>> slips;
    std::vector<std::int64_t> numbers;
    for (const Hachu_Held& h : held) {
        slips.emplace_back(h.dno, h.record.state);
        numbers.push_back(h.dno);
    }
    // はい may make a second order at the site: Enter answers いいえ.
    const bool resend = pf::message_box(Relay_Message_Resend_Question(slips), pf::MsgButtons::YesNo, Relay_Title_Resend,
                                        pf::MsgIcon::Question, 2) == pf::MsgResult::Yes;
    for (const Hachu_Held& h : held) {
        (resend ? answers.resend : answers.kept_back)[h.dno] = h.record.rows;
        (resend ? answers.kept_back : answers.resend).erase(h.dno);
    }
    platform::log::write("relay", std::string("slips sent before without a known outcome are ") +
                                      (resend ? "sent again:" : "left out:") + slip_list(numbers));
    pf::set_hourglass(true);
}

// Names the slips that were not sent because they changed after they were
// chosen (a result came, or they were deleted or turned own-shop), once a
// send.
void tell_not_posted(const Hachu_Send_Decision& decided, std::set<std::int64_t>& told) {
    std::vector<std::int64_t> answered, withdrawn;
    for (const std::int64_t dno : decided.answered)
        if (told.insert(dno).second) answered.push_back(dno);
    for (const std::int64_t dno : decided.withdrawn)
        if (told.insert(dno).second) withdrawn.push_back(dno);
    if (answered.empty() && withdrawn.empty()) return;
    pf::set_hourglass(false);
    pf::message_box(Relay_Message_Not_Posted(answered, withdrawn), pf::MsgButtons::Ok,
                    withdrawn.empty() ? Relay_Title_Sent_Meanwhile : Relay_Title_Not_Posted, pf::MsgIcon::Exclamation);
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
    for (const auto& [dno, slip_no] : done.vanished)
        platform::log::write("relay", "slip " + std::to_string(dno) +
                                          " was deleted while it was sent; the site took it as \"" + slip_no + "\"");
    for (const Hachu_Stale_Result& slip : done.changed) {
        std::string members;
        for (const std::string& name : slip.members) members += " " + name;
        platform::log::write("relay", "slip " + std::to_string(slip.dno) +
                                          " was corrected while it was sent; the site took it as \"" + slip.slip_no +
                                          "\" as it was before; recorded as sent; changed:" + members);
    }
    for (const Hachu_Stale_Result& slip : done.own_shop)
        platform::log::write("relay", "slip " + std::to_string(slip.dno) +
                                          " was turned own-shop while it was sent; the site took it as \"" +
                                          slip.slip_no + "\"; recorded as sent");
    for (const Hachu_Stale_Result& slip : done.relabelled) {
        std::string members;
        for (const std::string& name : slip.members) members += " " + name;
        platform::log::write("relay", "slip " + std::to_string(slip.dno) + " was sent as \"" + slip.slip_no +
                                          "\" with a master's label as it was when sent, changed since:" + members);
    }
    pf::set_hourglass(false);
    const bool mismatch =
        !done.missing.empty() || !done.repeated.empty() || !done.ignored.empty() || !done.vanished.empty();
    const bool stale = !done.changed.empty() || !done.own_shop.empty();
    if (!mismatch && !stale) {
        pf::message_box(Relay_Message_Sent, pf::MsgButtons::Ok, "正常終了", pf::MsgIcon::Information);
        return;
    }
    if (mismatch)
        pf::message_box(
            Relay_Message_Results_Mismatch(done.written, done.missing, done.repeated, done.ignored, done.vanished),
            pf::MsgButtons::Ok, Relay_Title_Mismatch, pf::MsgIcon::Exclamation);
    if (stale)
        pf::message_box(Relay_Message_Changed_While_Sent(done.changed, done.own_shop), pf::MsgButtons::Ok,
                        Relay_Title_Changed_While_Sent, pf::MsgIcon::Exclamation);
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

// The site's answer, or what became of the send, shown.
Next report_outcome(const Hachu_Send_Result& sent) {
    const std::vector<std::int64_t> slips(sent.decided.going.begin(), sent.decided.going.end());
    switch (sent.outcome) {
    case Hachu_Outcome::Held:
    case Hachu_Outcome::None_Left: return Next::Stop;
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

// One attempt after the card was answered: the slips are decided at the
// moment they go, the shop asked about those another send holds.
Next send_once(std::vector<Hachu_Chosen> chosen, Send_Answers& answers) {
    pf::HourglassScope busy;
    pf::set_hourglass(true);
    Hachu_Send_Job job;
    job.request_file = fs::path(Jftd_Folder) / Relay_Request_File_Name;
    job.login = {System_Rec.JUid, System_Rec.JPass, Ansho_Position, Ansho_Number};
    job.chosen = std::move(chosen);
    job.site = Relay_Site_In_Use();
    job.today = Today();
    Hachu_Send_Result sent;
    for (;;) {
        job.answers = answers.resend;
        try {
            sent = Hachu_Send_Run(Data_Db(), job, Run_While_Sending);
        } catch (...) {
            // The slips could not be recorded as being sent: nothing went.
            if (Data_Busy_Told(Place)) return Next::Stop;
            report_failure(Relay_Message_Not_Recorded(Error_Description(Place)), "the slips could not be recorded");
            return Next::Stop;
        }
        if (sent.outcome != Hachu_Outcome::Held) break;
        ask_about_held(sent.decided.held, answers.resend);
    }
    const Next next = report_outcome(sent);
    tell_not_posted(sent.decided, answers.told);
    return next;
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

    Send_Answers answers;
    for (;;) {
        F_JFTD_Ansho_Show();
        if (Ansho_Ok == 0) return;
        std::vector<Hachu_Chosen> chosen;
        try {
            chosen = Hachu_Chosen_Slips(Temp_Db());
        } catch (...) {
            if (Data_Busy_Told(Place)) return;
            Fatal_Error(Place);
        }
        if (chosen.empty()) return;
        if (send_once(std::move(chosen), answers) == Next::Stop) return;
    }
}

}  // namespace orvane
