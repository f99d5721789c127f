/*
 * Builds the bracketed texts of FTP failures and reports them. ftp_error_message joins the text of
 * the number's group to a description through numbered_error_message. Ftp_Error_Report aborts the
 * transfer, logs the library's words and shows a box only when the message is not empty.
 */
#include "app/online/ftp_error_report.h"

#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/shop_text.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {

namespace ftp_error = platform::net::ftp_error;

std::string ftp_error_text(long number) {
    // Connection, login and transfer failures each share one text. Any other number gets none, so
    // its message is just "[n]" and the description.
    switch (number) {
    case ftp_error::Host_Not_Found:
    case ftp_error::No_Address: return "サーバに接続できません";
    case ftp_error::Login_Refused: return "サーバに接続する権限がありません";
    case ftp_error::Connection_Aborted:
    case ftp_error::Not_Connected:
    case ftp_error::Timed_Out:
    case ftp_error::Host_Unreachable: return "ダウンロードに失敗しました";
    default: return {};
    }
}

std::string ftp_error_message(long number, const std::string& description) {
    return numbered_error_message(number, ftp_error_text(number), description);
}

std::string numbered_error_message(long number, const std::string& text, const std::string& description) {
    // Number 0 gives "" and so no box in Ftp_Error_Report. With number 7, text "T" and description
    // "D", the result is "[7]T\r\nD"; with an empty text it is "[7]D".
    if (number == 0) return {};
    const std::string head = "[" + std::to_string(number) + "]";
    return text.empty() ? head + description : head + text + "\r\n" + description;
}

std::string Shown_Description(long number, const std::string& description) {
    // Text the program wrote itself passes through unchanged; anything else is replaced by the
    // number's own description.
    return Is_Shop_Text(description) ? description : Numbered_Error_Description(number);
}

void Ftp_Error_Report(platform::net::FtpClient& ftp, long number, const std::string& description, QWidget* target) {
    // Aborting first ends the transfer even when no box follows.
    ftp.abort();
    // The library's English words go to the log; the shop reads the number's
    // Japanese description.
    platform::log::write("online", "[" + std::to_string(number) + "] " + description);
    std::string message = ftp_error_message(number, Shown_Description(number, description));
    if (!message.empty()) Err_Dialog_Show(message, target, 28);
}

}  // namespace orvane
