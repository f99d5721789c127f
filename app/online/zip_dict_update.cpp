#include "app/online/zip_dict_update.h"

#include <QWidget>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/online/database_install.h"
#include "app/online/ftp_error_report.h"
#include "app/online/lha_extract.h"
#include "app/online/local_files.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/update_server.h"
#include "app/online/zip_csv_convert.h"
#include "platform/db/database.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace fs = std::filesystem;
namespace net = platform::net;

namespace {

constexpr const char* Notice_Title = "郵便番号辞書更新中";
constexpr const char* Notice_Detail = "郵便番号辞書を最新版に更新中です。少しお待ち下さい。";
constexpr const char* Unpack_Error = "一般辞書データ解凍エラー";
constexpr const char* Convert_Error = "辞書データコンバートエラー";
constexpr const char* Area = "online";

// A failure with a heading of its own, shown in the error box.
struct Headed_Failure {
    const char* heading;
    std::string description;
};

// The screen disabled, the hourglass and the notice, for the length of the update.
class Busy_Screen {
public:
    explicit Busy_Screen(QWidget& screen) : screen_(screen) {
        Hourglass(-1);
        screen_.setEnabled(false);
        Settings_Notice_Show(screen_, Notice_Title, Notice_Detail);
    }
    ~Busy_Screen() {
        Hourglass(0);
        screen_.setEnabled(true);
        Settings_Notice_Hide(screen_);
    }
    Busy_Screen(const Busy_Screen&) = delete;
    Busy_Screen& operator=(const Busy_Screen&) = delete;

private:
    QWidget& screen_;
};

void fetch_archive(net::FtpClient& ftp, const fs::path& archive) {
    Connect_Update_Account(ftp, 1);
    Remove_Quietly(archive, Area);
    ftp.get(Postal_Archive_Path, archive);
    ftp.quit();
}

// The working copy: the live dictionary as it is (its large offices with it).
void copy_live_dictionary(const fs::path& working_copy) {
    Remove_Quietly(working_copy, Area);
    Close_Databases();
    std::error_code ec;
    fs::copy_file(Zip_Mdb_Path, working_copy, ec);
    if (ec) Local_Failure("郵便番号辞書をコピーできません: " + Zip_Mdb_Path + " (" + ec.message() + ")");
}

void compact(const fs::path& working_copy) {
    try {
        platform::db::Database::compact(working_copy);
    } catch (const platform::db::DbError& e) {
        Local_Failure(e.what());
    }
}

void update(net::FtpClient& ftp, const Zip_Update_Files& files, const platform::clock::DateTime& zip_version) {
    fetch_archive(ftp, files.archive);
    Remove_Quietly(files.csv, Area);
    try {
        Lha_Extract(files.archive, "KEN_ALL.CSV", files.csv);
    } catch (const Lha_Error& e) {
        throw Headed_Failure{Unpack_Error, e.what()};  // the archive stays for a look
    }
    Remove_Quietly(files.archive, Area);
    copy_live_dictionary(files.working_copy);
    try {
        Zip_Csv_Convert(files.working_copy, files.csv, zip_version);
    } catch (const std::exception& e) {
        throw Headed_Failure{Convert_Error, e.what()};
    }
    Remove_Quietly(files.csv, Area);
    compact(files.working_copy);
    Install_Database(files.working_copy, Zip_Mdb_Path);
    Remove_Quietly(files.working_copy, Area);
    Remove_Quietly(platform::db::lock_path_for(files.working_copy), Area);
}

}  // namespace

Zip_Update_Files Zip_Update_Files_In(const std::string& temp_folder) {
    const fs::path temp(temp_folder);
    return {postal_archive_file(temp_folder), (temp / "KEN_ALL.CSV").string(), (temp / "Zip.mdb").string()};
}

bool Zip_Dict_Update(QWidget& screen, const platform::clock::DateTime& zip_version) {
    QWidget* anchor = Settings_Anchor(screen, "S5");
    Busy_Screen busy(screen);
    net::FtpClient ftp;
    try {
        update(ftp, Zip_Update_Files_In(Temp_Folder), zip_version);
        return true;
    } catch (const Headed_Failure& f) {
        std::string message = std::string(f.heading) + "\r\n" + f.description;
        Err_Dialog_Show(message, anchor, Place_Above_Right_Aligned);
    } catch (const net::FtpError& e) {
        Ftp_Error_Report(ftp, e.number(), e.what(), anchor);
    } catch (const std::exception& e) {
        Ftp_Error_Report(ftp, net::ftp_error::Local_File, e.what(), anchor);
    }
    return false;
}

}  // namespace orvane
