/*
 * Opens the inquiry mail in the program's compose window while the settings screen's notice keeps
 * the screen from being used. A mail failure other than the user's abort is logged and shown above
 * S4 together with its description.
 */
#include "app/online/inquiry_mail.h"

#include <string>

#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/online/ftp_error_report.h"
#include "app/online/program_mail.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/support_mails.h"

namespace orvane {

namespace net = platform::net;

void Inquiry_Mail(QWidget& screen) {
    Settings_Notice_Show(screen, "メール作成中", "メール作成中は画面操作できません。メールを閉じて下さい。");
    try {
        Mail_Send_With_Window(Inquiry_Mail_Message());
    } catch (const net::MailError& e) {
        if (e.number() != net::mail_error::User_Abort) {
            Log_Mail_Failure("Inquiry_Mail", e);
            std::string text = "メッセージの送信に失敗しました。\r\n" + Shown_Description(e.number(), e.what());
            Err_Dialog_Show(text, Settings_Anchor(screen, "S4"), Place_Above_Right_Aligned);
        }
    }
    // This is reached after a send, after an abort, or after a reported mail failure, so in each
    // of these cases the notice comes down and App_Dir_Set runs.
    Settings_Notice_Hide(screen);
    App_Dir_Set();
}

}  // namespace orvane
