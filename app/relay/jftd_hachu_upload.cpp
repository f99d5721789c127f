#include "app/relay/jftd_hachu_upload.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_reply.h"
#include "app/relay/hachu_request.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/hachu_write_back.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_site.h"
#include "app/relay/sending_notice.h"
#include "app/relay/xmlrpc_post.h"
#include "platform/db/database.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"
#include "platform/net/http.h"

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

// Slips of an earlier send without a result go again only when the user
// says so; otherwise they are left out. The answer holds for the retries
// of this send.
Marked_Rows ask_about_unconfirmed(const Marked_Rows& rows, std::optional<bool>& resend) {
    const std::set<std::int64_t> unconfirmed = Hachu_Unconfirmed_Read(Jftd_Folder);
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
        platform::log::write("relay", std::string("slips sent before without a result are ") +
                                          (*resend ? "sent again:" : "left out:") + list);
    }
    return *resend ? rows : without(rows, held);
}

// The request file, made anew for the owner alone and removed when the
// send is over, whatever its outcome.
class Request_File {
public:
    Request_File(fs::path path, const std::string& bytes) : path_(std::move(path)) {
        fs::create_directories(path_.parent_path());
        std::error_code ignored;
        fs::remove(path_, ignored);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) throw std::runtime_error(path_.string() + ": " + std::strerror(errno));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const std::string error = std::strerror(errno);
                ::close(fd);
                remove();
                throw std::runtime_error(path_.string() + ": " + error);
            }
            done += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0) {
            remove();
            throw std::runtime_error(path_.string() + ": " + std::strerror(errno));
        }
    }
    ~Request_File() { remove(); }
    Request_File(const Request_File&) = delete;
    Request_File& operator=(const Request_File&) = delete;
    const fs::path& path() const { return path_; }

private:
    void remove() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    fs::path path_;
};

void save_reply_copy(const fs::path& file, const std::string& body) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body;
    if (!out) platform::log::write("relay", "the reply could not be kept in " + file.string());
}

// Shows a failure and writes it to the log; the slips stay unsent.
void report_failure(const std::string& message, const std::string& detail) {
    platform::log::write("relay", "send failed: " + detail);
    pf::set_hourglass(false);
    pf::message_box(message, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
}

enum class Next { Stop, Again };

// Keeps the slips without a result for the next send's question, and
// forgets those that now have one.
template <class Slips>
void keep_unconfirmed(const std::set<std::int64_t>& answered, const Slips& without_result) {
    std::set<std::int64_t> unconfirmed = Hachu_Unconfirmed_Read(Jftd_Folder);
    for (const std::int64_t dno : answered) unconfirmed.erase(dno);
    unconfirmed.insert(without_result.begin(), without_result.end());
    Hachu_Unconfirmed_Write(Jftd_Folder, unconfirmed);
}

void store_results(const Hachu_Reply& reply, const std::set<std::int64_t>& sent) {
    Hachu_Write_Back done;
    try {
        done = Hachu_Write_Back_Run(Data_Db(), reply.orders, sent, Today());
    } catch (const std::exception& e) {
        std::string detail = e.what();
        for (const Hachu_Order_Result& r : reply.orders)
            detail += "; orderNum " + r.order_num + " orderSlipNo " + r.order_slip_no + " openKey " + r.open_key;
        // The site took the slips: none of them may go again unasked.
        keep_unconfirmed({}, sent);
        report_failure(Relay_Message_Not_Stored, detail);
        return;
    }
    keep_unconfirmed(done.stored, done.missing);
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

// One attempt after the card was answered.
Next send_once(const Marked_Rows& rows) {
    pf::HourglassScope busy;
    pf::set_hourglass(true);
    const Hachu_Login login{System_Rec.JUid, System_Rec.JPass, Ansho_Position, Ansho_Number};
    const fs::path request = fs::path(Jftd_Folder) / "hachu.xml";
    const fs::path response = Hachu_Response_Name(request.string());

    XmlRpc_Reply reply;
    try {
        const Request_File file(request, Hachu_Request_Text(login, rows.orders));
        const Relay_Site site = Relay_Site_In_Use();
        Run_While_Sending([&] { reply = XmlRpc_Post(file.path().string(), site); });
    } catch (const platform::net::NetError& e) {
        report_failure(Relay_Message_Network(e.failure()), e.what());
        return Next::Stop;
    } catch (const std::runtime_error& e) {
        report_failure(Relay_Message_No_File, e.what());
        return Next::Stop;
    }
    save_reply_copy(response, reply.body);

    if (reply.status != 200) {
        report_failure(Relay_Message_Http(reply.status), "HTTP status " + std::to_string(reply.status));
        return Next::Stop;
    }
    if (!reply.document) {
        report_failure(Relay_Message_Unreadable(""), "the reply is no XML document: " + reply.parse_error);
        return Next::Stop;
    }
    const Hachu_Reply answer = Hachu_Reply_Read(reply.document->document_element());
    switch (answer.result) {
    case Hachu_Result::Ok: store_results(answer, rows.slips); return Next::Stop;
    case Hachu_Result::Ng:
        pf::set_hourglass(false);
        pf::message_box(Relay_Message_Ng, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
        return Next::Stop;
    case Hachu_Result::Auth_Error:
        pf::set_hourglass(false);
        return pf::message_box(Relay_Message_Auth, pf::MsgButtons::YesNo, "認証エラー") == pf::MsgResult::Yes
                   ? Next::Again
                   : Next::Stop;
    case Hachu_Result::Fault: report_failure(Relay_Message_Fault(answer.fault), "fault: " + answer.fault); break;
    case Hachu_Result::No_Struct: report_failure(Relay_Message_Unreadable(""), "the reply holds no struct"); break;
    case Hachu_Result::No_Orders: report_failure(Relay_Message_No_Orders, "\"OK\" without order results"); break;
    case Hachu_Result::Unknown:
        report_failure(Relay_Message_Unreadable(answer.result_text), "result \"" + answer.result_text + "\"");
        break;
    }
    return Next::Stop;
}

}  // namespace

std::string Hachu_Response_Name(const std::string& request_file) {
    fs::path p(request_file);
    return (p.parent_path() / (p.stem().string() + "-response.xml")).string();
}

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
        try {
            rows = marked_rows();
        } catch (...) {
            if (Data_Busy_Told(Place)) return;
            Fatal_Error(Place);
        }
        rows = ask_about_unconfirmed(rows, resend);
        if (rows.orders.empty()) return;
        if (send_once(rows) == Next::Stop) return;
    }
}

}  // namespace orvane
