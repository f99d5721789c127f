#pragma once
// Mail over SMTP (libcurl): one message to one recipient, sent through the
// mail account the caller names (server, port, TLS, login, sender).
//
// The message goes out as MIME: the subject and display names as encoded
// words (RFC 2047, UTF-8), the body as UTF-8 in base64, so Japanese text and
// every line break arrive as written whatever the servers between do with
// eight-bit data. TLS always verifies the server's certificate and name;
// a login is never sent over a connection without TLS.

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::net {

// The error numbers a mail call fails with; the program tells a cancel by
// the user (a compose window closed without sending) from a failure.
namespace mail_error {
inline constexpr long User_Abort = 32001;     // the user cancelled
inline constexpr long Failure = 32002;        // no connection, TLS refused, or the server refused the message
inline constexpr long Login_Failure = 32003;  // no account set up, or the server refused the login
}  // namespace mail_error

// The description is Japanese, for the user; where the failure came from
// the transfer library, its own (English) words are kept apart in detail(),
// for the program's log.
class MailError : public std::runtime_error {
public:
    MailError(long number, const std::string& description, std::string detail = {})
        : std::runtime_error(description), number_(number), detail_(std::move(detail)) {}
    long number() const { return number_; }
    const std::string& detail() const { return detail_; }

private:
    long number_;
    std::string detail_;
};

enum class MailSecurity {
    None,      // plain SMTP (a relay in the shop's own network; no login)
    StartTls,  // SMTP upgraded with STARTTLS, which the server must offer
    Tls,       // SMTP inside TLS from the first byte (SMTPS)
};

struct MailAccount {
    std::string server;  // host name or address
    long port = 0;       // 0: the usual port of the security (25, 587, 465)
    MailSecurity security = MailSecurity::StartTls;
    std::string user;  // empty: no login
    std::string password;
    std::string from_address;
    std::string from_name;  // may be empty
    // A file of trusted certificate authorities (PEM); empty: the system's.
    std::string ca_file;
    // How long the server may stay silent (connecting included).
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
};

struct MailMessage {
    std::string to_address;
    std::string to_name;  // may be empty
    std::string subject;
    std::string body;  // UTF-8; its line breaks (CR LF) travel unchanged
};

// The message as it goes to the server: header lines (Date, From, To,
// Subject, Message-ID, MIME) and the base64 body, every line ending CR LF.
// `date` is an RFC 5322 date ("Fri, 15 Jan 2010 10:00:00 +0900").
// MailError (Failure) for an address that is empty or holds a line break,
// a blank, "<" or ">".
std::string mail_text(const MailAccount& account, const MailMessage& message, const std::string& date,
                      const std::string& message_id);

// Sends the message with the program clock's time as its date. MailError:
// Login_Failure when the account has no server or sender, or the server
// refuses the login; Failure for everything else, the description naming
// the server and its reply code, the detail the library's words.
void send_mail(const MailAccount& account, const MailMessage& message);

}  // namespace platform::net
