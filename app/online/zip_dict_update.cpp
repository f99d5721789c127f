#include "app/online/zip_dict_update.h"

#include <QWidget>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/leftover_files.h"
#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/online/database_install.h"
#include "app/online/download_leftovers.h"
#include "app/online/ftp_error_report.h"
#include "app/online/lha_extract.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/update_server.h"
#include "app/online/zip_csv_convert.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"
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

// Removes the working copy with its journal and in-use mark.
void remove_working_copy(const fs::path& working_copy) {
    for (const char* suffix : {"", "-journal", "-lock"}) {
        fs::path file = working_copy;
        file += suffix;
        Remove_Quietly(file, Area);
    }
}

// The working copy: a new dictionary of the installation's schema with the
// large offices of the live one where its table of them can still be read.
// The postal codes and the edition are made anew anyway, and whatever else
// the live file holds (an index, a trigger or a constraint a bad file once
// brought) must not break the update.
void make_working_copy(const fs::path& working_copy) {
    remove_working_copy(working_copy);
    Close_Databases();
    schema::create_database_file(schema::DatabaseFile::Zip, working_copy);
    std::string columns;
    for (const schema::Column& column : schema::tables::M_JIGYOSHO.columns)
        columns += (columns.empty() ? "" : ", ") + schema::quoted(column.name);
    try {
        platform::db::Database d(working_copy);
        d.attach(Zip_Mdb_Path, "live_zip");
        d.execute("INSERT INTO M_JIGYOSHO (" + columns + ") SELECT " + columns + " FROM live_zip.M_JIGYOSHO");
    } catch (const platform::db::DbError& e) {
        platform::log::write(Area,
                             std::string("the large offices of the damaged dictionary are not kept: ") + e.what());
    }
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
    platform::lock::FileHold csv_in_use;  // until the CSV is removed
    try {
        csv_in_use = Lha_Extract(files.archive, "KEN_ALL.CSV", files.csv);
    } catch (const Lha_Error& e) {
        throw Headed_Failure{Unpack_Error, e.what()};
    }
    Remove_Quietly(files.archive, Area);
    make_working_copy(files.working_copy);
    try {
        Zip_Csv_Convert(files.working_copy, files.csv, zip_version);
    } catch (const std::exception& e) {
        throw Headed_Failure{Convert_Error, e.what()};
    }
    Remove_Quietly(files.csv, Area);
    csv_in_use.release();
    compact(files.working_copy);
    Install_Database(files.working_copy, Zip_Mdb_Path);
    remove_working_copy(files.working_copy);
}

// What a failed update fetched or made: nothing of it is used again, and
// the next update makes it anew.
void remove_update_files(const Zip_Update_Files& files) {
    Remove_Quietly(files.archive, Area);
    Remove_Quietly(files.csv, Area);
    remove_working_copy(files.working_copy);
}

// KEN_ALL.CSV, held while an update uses it, and the copy it is unpacked
// into under the unpacking process's tag.
void remove_unpacked_csv(const fs::path& csv, std::vector<fs::path>& removed) {
    Remove_Unheld_Leftover(csv, removed);
    const std::string head = csv.filename().string() + ".part";
    std::error_code ec;
    for (fs::directory_iterator it(csv.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        const auto process = platform::lock::tagged_process(name.substr(head.size()));
        if (process == platform::lock::Tagged_Process::Ended ||
            (process == platform::lock::Tagged_Process::Other_Boot && Written_Long_Ago(it->path())))
            Remove_Unheld_Leftover(it->path(), removed);
        else
            platform::log::write(Area, "kept " + it->path().string() + ": its process may be running");
    }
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
    const Zip_Update_Files files = Zip_Update_Files_In(Temp_Folder);
    // A listing date taken a year back can still lie hours ahead (a server
    // clock a little off); stamped into VER it would hold back every archive
    // dated before it, so VER is never stamped later than the clock.
    const platform::clock::DateTime now = platform::clock::now();
    try {
        update(ftp, files, is_newer(zip_version, now) ? now : zip_version);
        return true;
    } catch (const Headed_Failure& f) {
        remove_update_files(files);
        std::string message = std::string(f.heading) + "\r\n" + f.description;
        Err_Dialog_Show(message, anchor, Place_Above_Right_Aligned);
    } catch (const net::FtpError& e) {
        remove_update_files(files);
        Ftp_Error_Report(ftp, e.number(), e.what(), anchor);
    } catch (const std::exception& e) {
        remove_update_files(files);
        Ftp_Error_Report(ftp, net::ftp_error::Local_File, e.what(), anchor);
    }
    return false;
}

std::vector<fs::path> Zip_Update_Leftovers_Remove(const std::string& temp_folder) {
    const Zip_Update_Files files = Zip_Update_Files_In(temp_folder);
    const fs::path working_copy = files.working_copy;
    std::vector<fs::path> removed;
    remove_unpacked_csv(files.csv, removed);
    std::error_code ec;
    std::vector<fs::path> candidates;
    for (const char* suffix : {"", "-journal", "-compact", "-compact-journal"}) {
        fs::path file = working_copy;
        file += suffix;
        if (fs::exists(file, ec)) candidates.push_back(file);
    }
    if (candidates.empty()) return removed;
    // Taken only while no program has the working copy open or is compacting it.
    platform::db::FileLock mark;
    if (mark.acquire(working_copy, platform::db::FileLock::Kind::Exclusive) != platform::db::FileLock::Result::Held) {
        platform::log::write(Area, working_copy.string() + " is in use by a running update: it stays");
        return removed;
    }
    for (const fs::path& file : candidates) Remove_Leftover(file, removed, Area);
    return removed;
}

}  // namespace orvane
