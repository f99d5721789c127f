#pragma once
// The one report of a failed FTP procedure: the transfer is aborted and the
// error box beside the pressed button shows the bracketed number, the text
// of its group and the error's description.

#include <string>

class QWidget;

namespace platform::net {
class FtpClient;
}

namespace orvane {

// The text of the number's group; empty for a number outside the groups.
std::string ftp_error_text(long number);
// "[n]text", a line break and the description; without a text "[n]" and the
// description; nothing for 0.
std::string ftp_error_message(long number, const std::string& description);
// The same with a text of the caller's own table.
std::string numbered_error_message(long number, const std::string& text, const std::string& description);

// The description a box shows for a transfer or mail failure numbered
// `number`: the program's own Japanese text as it is (a refused file named,
// a missing mail setting), the library's English replaced by the number's
// Japanese description. The caller logs the original.
std::string Shown_Description(long number, const std::string& description);

// Aborts `ftp` and shows the message beside `target` (placement 28), with
// Shown_Description in place of `description`, which goes to the log.
void Ftp_Error_Report(platform::net::FtpClient& ftp, long number, const std::string& description, QWidget* target);

}  // namespace orvane
