#include "app/online/ftp_error_report.h"

#include <algorithm>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {

namespace ftp_error = platform::net::ftp_error;

std::string ftp_error_text(long number) {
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
    if (number == 0) return {};
    const std::string head = "[" + std::to_string(number) + "]";
    return text.empty() ? head + description : head + text + "\r\n" + description;
}

namespace {

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Inside a name the shop knows: "Zip.mdb", "M_ZIP", "OldDATA.mdb-received".
bool name_character(char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; }

// A path of this machine ("/home/…/Zip.mdb") or two English words with nothing but spaces
// and signs between them ("disk image", "file: /…"): a library's or the
// system's words, which a sentence of the program's may have taken in.
// The program's own texts put names only between Japanese words (a
// registry key, "HKEY_CURRENT_USER\Software\…\Mail", is such a name).
bool has_foreign_words(const std::string& description) {
    bool after_word = false, spaced = false;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const char next = i + 1 < description.size() ? description[i + 1] : '\0';
        if (c == '/' && (ascii_letter(next) || next == '.' || next == '_' || next == '~')) return true;
        if ((c & 0x80) != 0) {
            after_word = spaced = false;
        } else if (ascii_letter(c)) {
            if (after_word && spaced) return true;
            while (i + 1 < description.size() && name_character(description[i + 1])) ++i;
            after_word = true;
            spaced = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            spaced = true;
        }
    }
    return false;
}

// The library describes its failures in plain ASCII English; a description
// with Japanese in it and no foreign words is the program's own, written
// for the shop (a refused file named, a missing download).
bool is_program_text(const std::string& description) {
    return std::any_of(description.begin(), description.end(), [](char c) { return (c & 0x80) != 0; }) &&
           !has_foreign_words(description);
}

}  // namespace

std::string Shown_Description(long number, const std::string& description) {
    return is_program_text(description) ? description : Numbered_Error_Description(number);
}

void Ftp_Error_Report(platform::net::FtpClient& ftp, long number, const std::string& description, QWidget* target) {
    ftp.abort();
    // The library's English words go to the log; the shop reads the number's
    // Japanese description.
    platform::log::write("online", "[" + std::to_string(number) + "] " + description);
    std::string message = ftp_error_message(number, Shown_Description(number, description));
    if (!message.empty()) Err_Dialog_Show(message, target, 28);
}

}  // namespace orvane
