/*
 * Builds the two mail messages for the support desk. shop_facts gives three CR LF lines (member
 * code, version, installation date), and to_support_desk addresses them to Support_Mail_Address.
 * The inquiry ends with a prompt line and a trailing break so the user writes below it. The notice
 * opens with a heading line for its direction and ends without a break.
 */
#include "app/online/support_mails.h"

#include <string>

#include "app/core/program/program_version.h"
#include "app/core/records/system_records.h"
#include "app/online/program_mail.h"

namespace orvane {

namespace net = platform::net;

namespace {

// The member code, the version and the installation date.
std::string shop_facts() {
    return "貴店会員コード=" + System_Rec.MECD + "\r\n" + "バージョン= " + App_Version_Text() + "\r\n" +
           "インストール日=" + Value_Text(System_Rec.INSTALL_DATE) + "\r\n";
}

net::MailMessage to_support_desk(std::string subject, std::string body) {
    net::MailMessage message;
    message.to_address = Support_Mail_Address;
    // The address also serves as the display name, so the receiver sees the bare address.
    message.to_name = Support_Mail_Address;
    message.subject = std::move(subject);
    message.body = std::move(body);
    return message;
}

}  // namespace

net::MailMessage Inquiry_Mail_Message() {
    return to_support_desk("オルバ問合せ", shop_facts() + "\r\n" + "＊＊問合せ内容を以下に記入して下さい＊＊\r\n");
}

net::MailMessage Support_Notice_Message(Support_Direction direction) {
    const bool upload = direction == Support_Direction::Upload;
    // With member code "12345" the subject is "オルバサポート (data12345.mdb) 送信", or 受信 for a download.
    return to_support_desk("オルバサポート (data" + System_Rec.MECD + ".mdb) " + (upload ? "送信" : "受信"),
                           std::string(upload ? "【サポートデータ送信】" : "【サポートデータ受信】") + "\r\n" +
                               shop_facts() + "\r\n" + "＊＊このまま送信して下さい＊＊");
}

}  // namespace orvane
