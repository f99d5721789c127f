#pragma once
// The program's mail: the inquiry and the support notices, sent to the
// maker's support desk through the mail account of the installation, either
// in the program's compose window (the user writes and sends) or at once
// without a window.
//
// The account lives in the registry under the program's key, in the subkey
// "Mail" (HKEY_CURRENT_USER\Software\Nadrel\Orvanis100\Mail, the file
// $XDG_CONFIG_HOME/orvane/registry.ini), as string values:
//   Server    the SMTP server (required)
//   Port      its port; missing: the usual one of the security
//   Security  "starttls" (the default), "tls" (SMTPS) or "none" (a relay
//             of the shop's own network, without login)
//   User, Password   the login; missing: none
//   From      the shop's address, the sender (required)
//   FromName  the sender's name shown beside it (may be missing)

#include <string_view>

#include "platform/net/mail.h"

namespace orvane {

inline constexpr std::string_view Mail_Key = "HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100\\Mail";

// The maker's support desk: the recipient of every mail the program sends,
// shown with the address itself as its name.
inline constexpr const char* Support_Mail_Address = "support@orvane.jp";

// The account as the registry holds it. MailError (Login_Failure) when the
// server or the sender is missing, or a value cannot be used, saying which
// value to set.
platform::net::MailAccount Mail_Account_Load();

// Opens the compose window with the message filled in and returns when the
// user has sent it. MailError: Login_Failure when no account is set up (no
// window opens), User_Abort when the user closed the window without sending.
// A send that fails is shown in the window, which stays open.
void Mail_Send_With_Window(const platform::net::MailMessage& message);

// Sends the message at once. MailError as the account or send_mail fails.
void Mail_Send_Without_Window(const platform::net::MailMessage& message);

// Writes a failed mail to the program's log under `area`: its number, its
// description and the mail library's own words.
void Log_Mail_Failure(const char* area, const platform::net::MailError& e);

}  // namespace orvane
