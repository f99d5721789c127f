#pragma once
// The mails to the maker's support desk: the inquiry, and the notice that
// comes before each support transfer. Each carries the facts the desk needs
// (the shop's relay member code as stored, the program's version, the
// installation date), lines separated by CR LF.

#include "platform/net/mail.h"

namespace orvane {

enum class Support_Direction { Upload, Download };

// Subject "オルバ問合せ"; five lines and a line break after the last, so the
// user writes the question below them.
platform::net::MailMessage Inquiry_Mail_Message();

// Subject "オルバサポート (data<code>.mdb) 送信" (or 受信); six lines, the last
// without a line break.
platform::net::MailMessage Support_Notice_Message(Support_Direction direction);

}  // namespace orvane
