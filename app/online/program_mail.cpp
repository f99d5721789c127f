/*
 * Reads the mail account from the registry's string values under Mail_Key, then either sends a
 * message through the compose window or sends it at once through send_mail. Each account load
 * happens anew per send. Every missing or unusable value throws MailError with Login_Failure, and
 * the Japanese text names the value to set. Failures can then be logged with their number, text
 * and detail.
 */
#include "app/online/program_mail.h"

#include <cctype>
#include <string>

#include "app/online/mail_compose.h"
#include "platform/log/log.h"
#include "platform/registry/registry.h"

namespace orvane {

namespace net = platform::net;

namespace {

std::string value_of(std::string_view name) {
    return platform::registry::get_string(Mail_Key, name).value_or(std::string());
}

[[noreturn]] void unusable(std::string_view name, const std::string& why) {
    throw net::MailError(net::mail_error::Login_Failure,
                         "メールの送信設定 " + std::string(Mail_Key) + " の " + std::string(name) + " " + why);
}

// Empty text gives 0. At most five digits are allowed, so std::stol cannot overflow; "70000"
// passes the digit check and is then refused by the range check.
long port_of(const std::string& text) {
    if (text.empty()) return 0;
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        unusable("Port", "が正しくありません");
    const long port = std::stol(text);
    if (port < 1 || port > 65535) unusable("Port", "が正しくありません");
    return port;
}

// Matching ignores case, so "TLS" gives Tls. An empty value gives StartTls.
net::MailSecurity security_of(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.empty() || text == "starttls") return net::MailSecurity::StartTls;
    if (text == "tls") return net::MailSecurity::Tls;
    if (text == "none") return net::MailSecurity::None;
    // unusable never returns, so no value needs returning after it.
    unusable("Security", "は starttls、tls、none のどれかです");
}

}  // namespace

net::MailAccount Mail_Account_Load() {
    net::MailAccount account;
    account.server = value_of("Server");
    account.from_address = value_of("From");
    // Server and From are checked before Port and Security, so a missing server is reported first.
    if (account.server.empty()) unusable("Server", "（送信サーバ）がありません");
    if (account.from_address.empty()) unusable("From", "（差出人のアドレス）がありません");
    account.port = port_of(value_of("Port"));
    account.security = security_of(value_of("Security"));
    account.user = value_of("User");
    account.password = value_of("Password");
    account.from_name = value_of("FromName");
    return account;
}

void Mail_Send_With_Window(const net::MailMessage& message) {
    const net::MailAccount account = Mail_Account_Load();
    if (!Mail_Compose_Show(account, message))
        throw net::MailError(net::mail_error::User_Abort, "メールは送信されませんでした");
}

void Mail_Send_Without_Window(const net::MailMessage& message) { net::send_mail(Mail_Account_Load(), message); }

void Log_Mail_Failure(const char* area, const net::MailError& e) {
    // The detail is added in parentheses only when it is not empty, as in "[n] text (detail)".
    platform::log::write(
        area, "[" + std::to_string(e.number()) + "] " + e.what() + (e.detail().empty() ? "" : " (" + e.detail() + ")"));
}

}  // namespace orvane
