#include "app/core/messages/error_description.h"

#include <filesystem>
#include <system_error>

#include "app/core/messages/dialogs.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "platform/net/mail.h"

namespace orvane {

namespace db = platform::db;
namespace net = platform::net;

std::string Db_Error_Description(db::DbErrorKind kind) {
    switch (kind) {
    case db::DbErrorKind::Busy: return std::string(Data_Busy_Text);
    case db::DbErrorKind::ReadOnly: return "データベースに書き込めません。読み取り専用です。";
    case db::DbErrorKind::Full: return "ディスクの空き容量が足りません。";
    case db::DbErrorKind::NotADatabase: return "データベースのファイルではありません。";
    case db::DbErrorKind::Corrupt: return "データベースが壊れています。";
    case db::DbErrorKind::CannotOpen: return "データベースのファイルを開けません。";
    case db::DbErrorKind::Io: return "ディスクの読み書きに失敗しました。";
    case db::DbErrorKind::Constraint: return "登録できないデータがあります。";
    case db::DbErrorKind::NoMemory: return "メモリが足りません。";
    case db::DbErrorKind::Other: break;
    }
    return "データベースの処理に失敗しました。";
}

std::string Net_Error_Description(net::NetFailure failure) {
    switch (failure) {
    case net::NetFailure::Address: return "接続先が見つかりません。";
    case net::NetFailure::Connect: return "接続先に接続できません。";
    case net::NetFailure::Tls: return "安全な接続ができません。";
    case net::NetFailure::Timeout: return "接続先から時間内に応答がありません。";
    case net::NetFailure::Transfer: return "通信が途中で切れました。";
    case net::NetFailure::Too_Large: return "接続先の応答が大きすぎます。";
    }
    return "通信に失敗しました。";
}

std::string Download_Error_Description(net::DownloadFailure failure) {
    switch (failure) {
    case net::DownloadFailure::Address: return "接続先が見つかりません。";
    case net::DownloadFailure::Connect: return "接続先に接続できません。";
    case net::DownloadFailure::Tls: return "安全な接続ができません。";
    case net::DownloadFailure::Timeout: return "接続先から時間内に応答がありません。";
    case net::DownloadFailure::Transfer: return "通信が途中で切れました。";
    case net::DownloadFailure::Refused: return "接続先がファイルを渡しませんでした。";
    case net::DownloadFailure::Local_File: return "ファイルを保存できません。";
    case net::DownloadFailure::Cancelled: return "取り消しました。";
    }
    return "通信に失敗しました。";
}

std::string Numbered_Error_Description(long number) {
    namespace ftp = net::ftp_error;
    namespace mail = net::mail_error;
    switch (number) {
    case ftp::Host_Not_Found:
    case ftp::No_Address: return "接続先が見つかりません。";
    case ftp::Login_Refused: return "ユーザー名またはパスワードが違います。";
    case ftp::Connection_Aborted: return "通信が途中で切れました。";
    case ftp::Not_Connected: return "接続していません。";
    case ftp::Timed_Out: return "接続先から時間内に応答がありません。";
    case ftp::Refused: return "接続先が接続を受け付けません。";
    case ftp::Host_Unreachable: return "接続先に届きません。";
    case ftp::Remote_Refused: return "接続先がファイルを受け付けませんでした。";
    case ftp::Local_File: return "ファイルを読み書きできません。";
    case ftp::Secure_Channel: return "安全な接続ができません。";
    case mail::User_Abort: return "取り消しました。";
    case mail::Failure: return "メールサーバーに送信できません。";
    case mail::Login_Failure: return "メールの設定がないか、ログインできません。";
    default: return "通信に失敗しました。";
    }
}

std::string Error_Description(const std::exception& e, std::string_view area) {
    platform::log::write(area, e.what());
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        // The file's name (the shop knows its five files by name); its folder
        // is in the log.
        const std::string name = d->file().filename().string();
        return Db_Error_Description(d->kind()) + (name.empty() ? "" : "（" + name + "）");
    }
    if (const auto* n = dynamic_cast<const net::NetError*>(&e)) return Net_Error_Description(n->failure());
    if (const auto* d = dynamic_cast<const net::DownloadError*>(&e)) return Download_Error_Description(d->failure());
    if (const auto* f = dynamic_cast<const net::FtpError*>(&e)) return Numbered_Error_Description(f->number());
    if (const auto* m = dynamic_cast<const net::MailError*>(&e)) return Numbered_Error_Description(m->number());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "メモリが足りません。";
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        return f->code() == std::errc::no_space_on_device ? Db_Error_Description(db::DbErrorKind::Full)
                                                          : "ファイルを読み書きできません。";
    return e.what();
}

std::string Error_Description(std::string_view area) {
    if (!std::current_exception()) return {};
    try {
        throw;
    } catch (const std::exception& e) {
        return Error_Description(e, area);
    } catch (...) {
        platform::log::write(area, "a failure without a description");
        return "不明なエラー";
    }
}

bool Is_Data_Busy(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    return d && d->busy();
}

bool Data_Busy_Told(std::string_view place) {
    if (!std::current_exception()) return false;
    try {
        throw;
    } catch (const std::exception& e) {
        if (!Is_Data_Busy(e)) return false;
        platform::log::write("db", std::string(place) + ": " + e.what());
    } catch (...) {
        return false;
    }
    Hourglass(0);
    platform::forms::message_box(std::string(Data_Busy_Text) + "\r\nしばらくしてからもう一度実行してください。",
                                 platform::forms::MsgButtons::Ok, "", platform::forms::MsgIcon::Exclamation);
    return true;
}

}  // namespace orvane
