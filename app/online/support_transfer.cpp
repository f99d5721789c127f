#include "app/online/support_transfer.h"

#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/values/value_routines.h"
#include "app/online/database_hold.h"
#include "app/online/ftp_error_report.h"
#include "app/online/program_mail.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/support_box.h"
#include "app/online/support_download.h"
#include "app/online/update_server.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {

namespace fs = std::filesystem;
namespace net = platform::net;
namespace ftp_error = net::ftp_error;

namespace {

constexpr const char* In_Use_Text = "ﾃﾞｰﾀﾍﾞｰｽが使用中です。";

// The databases a transfer moves, DATA.mdb first.
std::vector<fs::path> support_files() { return {Data_Mdb_Path, OldData_Mdb_Path}; }

// A failure of a step after the notice mail, with the number it is shown
// with.
struct Transfer_Failure {
    long number;
    std::string description;
};

// The files could not be held: in use, or their marks cannot be made.
struct Databases_Busy {
    std::string text;
};

void show_error(std::string text, QWidget* anchor, std::int32_t flags) { Err_Dialog_Show(text, anchor, flags); }

// The files held for the transfer; they must be free.
void hold_databases(Database_Hold& hold) {
    Close_Databases();  // this program's own connections hold them too
    if (!hold.take(support_files(), Database_Hold_Wait))
        throw Databases_Busy{hold.in_use() ? In_Use_Text : hold.failure()};
}

void upload(net::FtpClient& ftp) {
    const std::string& code = System_Rec.MECD;
    ftp.put(support_upload_path(false, code), Data_Mdb_Path);
    ftp.put(support_upload_path(true, code), OldData_Mdb_Path);
}

// The transfer proper: the upload under the hold, then its date; or the
// download (which keeps its copies in Temp before it holds the files), then
// the received settings loaded.
void transfer(Support_Direction direction) {
    net::FtpClient ftp;
    try {
        if (direction == Support_Direction::Upload) {
            {
                Database_Hold hold;
                hold_databases(hold);
                Connect_Support_Account(ftp);
                upload(ftp);
                if (ftp.state() == net::FtpClient::State::Ready) ftp.quit();
            }
            SetAppPath(platform::clock::format(platform::clock::now()), "Support");
        } else {
            Support_Download(ftp, hold_databases);
            System_Load();  // the received settings, for every screen opened from now on
        }
    } catch (const net::FtpError& e) {
        ftp.abort();
        throw Transfer_Failure{e.number(), e.what()};
    } catch (const platform::db::DbError& e) {
        ftp.abort();
        throw Transfer_Failure{e.code() != 0 ? e.code() : ftp_error::Local_File,
                               Error_Description(e, "Support_Transfer")};
    } catch (const std::exception& e) {  // the file system, or settings that cannot be loaded
        ftp.abort();
        throw Transfer_Failure{ftp_error::Local_File, Error_Description(e, "Support_Transfer")};
    }
}

// The download puts the data sent to the maker in place of the shop's: what
// was entered since is lost.
Yes_Is yes_of(Support_Direction direction) {
    return direction == Support_Direction::Download ? Yes_Is::Destructive : Yes_Is::Safe;
}

void ask_and_show(QWidget* button, const char* text, Support_Direction direction) {
    if (!Update_Server_Ready(button, Place_Above_Left_Aligned)) return;
    if (!Msg_Dialog_Yes("重要！！！", text, button, yes_of(direction))) return;
    Support_Box_Show(direction);
}

}  // namespace

std::string Support_Error_Message(Support_Direction direction, long number, const std::string& description) {
    const bool upload = direction == Support_Direction::Upload;
    std::string text;
    switch (number) {
    case ftp_error::Host_Not_Found:
    case ftp_error::No_Address: text = "サーバに接続できません"; break;
    case ftp_error::Login_Refused:
        text = upload ? "サーバに接続する権限がありません" : "ダウンロードファイルがありません";
        break;
    case ftp_error::Timed_Out:
    case ftp_error::Host_Unreachable:
    case ftp_error::Not_Connected:
    case ftp_error::Connection_Aborted:
        text = upload ? "アップロードに失敗しました" : "ダウンロードに失敗しました";
        break;
    case ftp_error::Remote_Refused:
        // The server has no such file to give (or refuses it).
        if (!upload) text = "ダウンロードファイルがありません";
        break;
    default: break;
    }
    return numbered_error_message(number, text, description);
}

void Support_Open(QWidget& screen) {
    QWidget* bopen = Settings_Anchor(screen, "BOPEN");
    if (QWidget* cover = bopen->parentWidget(); cover && cover != &screen) cover->hide();
}

void Support_Upload_Ask(QWidget& screen) {
    ask_and_show(Settings_Anchor(screen, "S8"),
                 "【このサポートは原則有料です。ご注意下さい。】\r\n"
                 "開発元会社に御店のデータを送信してサポートします。\r\n"
                 "この操作は事前に開発元の確認が必要です。\r\n"
                 "また、御店のデータが一時的に開発元に引き渡される事をご了承の上行って下さい。",
                 Support_Direction::Upload);
}

void Support_Download_Ask(QWidget& screen) {
    ask_and_show(Settings_Anchor(screen, "S9"),
                 "開発元会社に送信した御店のデータに入れ替えます。\r\n"
                 "この操作は事前に開発元の確認が必要です。\r\n"
                 "また、送信してから現時点までのデータが消失します。\r\n"
                 "以上を踏まえた上で行って下さい。",
                 Support_Direction::Download);
}

void Support_Transfer_Run(Support_Box& box) {
    QWidget* SU1 = box.SU1;
    const Support_Direction direction = box.Direction();

    // Closing the question keeps the box open.
    if (!Msg_Dialog_Yes("最終確認", "本当に宜しいですか？", SU1, yes_of(direction))) return;
    if (Is_Blank(System_Rec.MECD)) {
        show_error("店ｺｰﾄﾞが入力されていません。運用環境画面で設定して下さい。", SU1, Place_Above_Right_Aligned);
        box.unload();
        return;
    }
    if (Form_Loaded("B_Slip_Main")) platform::forms::Screen::find_screen("B_Slip_Main")->unload();

    // The files must be free before anything is sent: a transfer never
    // works on files that someone is changing.
    {
        Database_Hold probe;
        try {
            hold_databases(probe);
        } catch (const Databases_Busy& busy) {
            platform::log::write("Support_Transfer", "refused: " + busy.text);
            show_error(busy.text, SU1, Place_Above_Left_Aligned);
            box.unload();
            return;
        }
    }

    try {
        Mail_Send_Without_Window(Support_Notice_Message(direction));
    } catch (const net::MailError& e) {
        Log_Mail_Failure("Support_Transfer", e);
        show_error(
            std::string(e.number() == net::mail_error::User_Abort ? "メール送信がキャンセルされたため処理を終了します。"
                                                                  : "メッセージの送信に失敗しました。") +
                "\r\n" + Shown_Description(e.number(), e.what()),
            SU1, Place_Above_Left_Aligned);
        App_Dir_Set();
        box.unload();
        return;
    }
    App_Dir_Set();

    Hourglass(-1);
    box.setEnabled(false);
    try {
        transfer(direction);
    } catch (const Databases_Busy& busy) {
        Hourglass(0);
        platform::log::write("Support_Transfer", "refused: " + busy.text);
        show_error(busy.text, SU1, Place_Above_Left_Aligned);
        box.setEnabled(true);
        box.unload();
        return;
    } catch (const Transfer_Failure& failure) {
        Hourglass(0);
        platform::log::write("Support_Transfer", "[" + std::to_string(failure.number) + "] " + failure.description);
        std::string text =
            Support_Error_Message(direction, failure.number, Shown_Description(failure.number, failure.description));
        if (!text.empty()) show_error(text, SU1, Place_Above_Left_Aligned);
        box.setEnabled(true);
        box.unload();
        return;
    }
    Hourglass(0);
    Msg_Dialog_Show("確認",
                    direction == Support_Direction::Upload
                        ? "開発元会社にデータを送信しました。サポート終了の連絡をお待ち下さい。"
                        : "開発元からデータを受信しました。",
                    SU1, Place_Above_Left_Aligned, "はい", "", "");
    box.setEnabled(true);
    box.unload();
}

}  // namespace orvane
