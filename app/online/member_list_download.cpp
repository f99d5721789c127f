#include "app/online/member_list_download.h"

#include <QWidget>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/online/ftp_error_report.h"
#include "app/online/local_files.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/update_server.h"
#include "app/relay/jftd_meibo_import.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace fs = std::filesystem;
namespace net = platform::net;

std::string Date_Slashed(const Date& date) {
    return std::to_string(static_cast<int>(date.year())) + "/" + std::to_string(static_cast<unsigned>(date.month())) +
           "/" + std::to_string(static_cast<unsigned>(date.day()));
}

std::optional<Date> Member_List_Download(QWidget& screen) {
    QWidget* anchor = Settings_Anchor(screen, "S7");
    if (!Update_Server_Ready(anchor)) return std::nullopt;
    Hourglass(-1);
    const fs::path local = fs::path(Temp_Folder) / "member.csv";
    net::FtpClient ftp;
    try {
        // A list left by an earlier run never reaches the import.
        std::error_code ec;
        fs::remove(local, ec);
        if (ec) Local_Failure("member.csv を削除できません: " + ec.message());
        Connect_Update_Account(ftp, 1);
        ftp.get(Member_List_Path, local);
        ftp.quit();
    } catch (const net::FtpError& e) {
        Ftp_Error_Report(ftp, e.number(), e.what(), anchor);
        Hourglass(0);
        return std::nullopt;
    }

    // The import tells its own failures ("会員名簿は更新していません") and
    // then returns the zero date: the directory and its date are as they
    // were, so the box keeps its date and no update is announced.
    const Date imported = Jftd_Meibo_Import(local.string());
    Hourglass(0);
    if (imported == Meibo_Zero_Date) {
        platform::log::write("online", "the member list was downloaded but not imported; the directory is as it was");
        return imported;
    }
    if (QWidget* box = platform::forms::find_control(&screen, "JFTDVER"))
        platform::forms::set_control_text(box, Date_Slashed(imported));
    Msg_Dialog_Show("確認", "最新の名簿に更新されました", anchor, Place_Above_Right_Aligned, "ＯＫ");
    return imported;
}

}  // namespace orvane
