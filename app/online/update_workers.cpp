#include "app/online/update_workers.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/online/database_install.h"
#include "app/online/database_location.h"
#include "app/online/file_install.h"
#include "app/online/ftp_error_report.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/sound_files.h"
#include "app/online/update_server.h"
#include "platform/clock/clock.h"
#include "platform/lock/install_mark.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace fs = std::filesystem;
namespace net = platform::net;

namespace {

constexpr const char* Area = "online";

// The frame every worker shares: the hourglass, a connection of the update
// account, the worker's own steps, quit; a failure goes to the one report.
bool run_worker(QWidget* anchor, const std::function<void(net::FtpClient&)>& steps) {
    Hourglass(-1);
    net::FtpClient ftp;
    bool done = false;
    try {
        Connect_Update_Account(ftp, 1);
        steps(ftp);
        ftp.quit();
        done = true;
    } catch (const net::FtpError& e) {
        Hourglass(0);
        Ftp_Error_Report(ftp, e.number(), e.what(), anchor);
    } catch (const std::exception& e) {
        Hourglass(0);
        Ftp_Error_Report(ftp, net::ftp_error::Local_File, e.what(), anchor);
    }
    Hourglass(0);
    return done;
}

// A fetched file that cannot take the installed one's place: the update
// stops here with the file's description, and what is installed stays.
void refuse_unsound(const Unsound& problem) {
    if (problem) Local_Failure(*problem);
}

// What happens to a fetched file of a list.
using Put_In_Place = std::function<void(const fs::path& fetched, const std::string& name)>;

// Runs `step` on the fetched file; whatever stops it (a refused file, a
// failed copy) takes the fetched file away with it, so that nothing refused
// waits in Temp.
void on_fetched(const fs::path& fetched, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Remove_Quietly(fetched, Area);
        throw;
    }
}

// Programs and forms go in under the program folder's install mark, held
// from the first file to the last: an install or update of another
// computer sharing the folder never mixes its files with these.
void hold_install_mark(std::optional<platform::lock::InstallMark>& mark) {
    const fs::path folder = Program_Folder();
    try {
        mark.emplace(folder);
    } catch (const std::system_error& e) {
        platform::log::write(Area, "no install mark in " + folder.string() + ": " + e.what());
        Local_Failure("プログラムフォルダに書き込めません。");
    }
    if (!Install_Mark_Take(*mark, folder)) Local_Failure(Install_Mark_Busy);
}

enum class Into { Program_Folder, Database_Folder };

bool list_worker(const std::vector<std::string>& names, QWidget* anchor, Into into, const Put_In_Place& put) {
    return run_worker(anchor, [&](net::FtpClient& ftp) {
        std::optional<platform::lock::InstallMark> mark;
        // A database is put in place under its own in-use mark.
        if (into == Into::Program_Folder) hold_install_mark(mark);
        for (const std::string& name : names) {
            const fs::path fetched = update_temp_file(Temp_Folder, name);
            Remove_Quietly(fetched, Area);
            on_fetched(fetched, [&] {
                ftp.get("/" + name, fetched);
                put(fetched, name);
            });
            Remove_Quietly(fetched, Area);
        }
    });
}

}  // namespace

std::string Downloaded_Program_File() { return Path_Join(Temp_Folder, "Orvane"); }
std::string Installed_Program_File() { return Path_Join(Program_Folder(), "Orvane"); }

bool Program_Update(QWidget* anchor) {
    const bool done = run_worker(anchor, [](net::FtpClient& ftp) {
        const fs::path downloaded = Downloaded_Program_File();
        Remove_Quietly(downloaded, Area);
        // A program not fetched whole and made executable is gone, so that
        // the updater shell never finds it either.
        on_fetched(downloaded, [&] {
            ftp.get(Main_Program_Path, downloaded);
            refuse_unsound(Program_Problem(downloaded));
            std::error_code ec;
            fs::permissions(downloaded, Program_Permissions, ec);
            if (ec) Local_Failure("実行できるようにできません: " + downloaded.string() + " (" + ec.message() + ")");
        });
    });
    // Only a complete download is handed to the updater shell.
    if (done) SetAppShell();
    return done;
}

bool Related_Programs_Update(const std::vector<std::string>& names, QWidget* anchor) {
    return list_worker(names, anchor, Into::Program_Folder, [](const fs::path& fetched, const std::string& name) {
        refuse_unsound(Program_Problem(fetched));
        Install_File(fetched, Existing_File_Any_Case(Program_Folder(), name), Program_Permissions);
    });
}

bool Forms_Update(const std::vector<std::string>& names, QWidget* anchor) {
    return list_worker(names, anchor, Into::Program_Folder, [](const fs::path& fetched, const std::string& name) {
        refuse_unsound(Form_Problem(fetched));
        std::error_code ec;
        fs::create_directories(Format_Folder, ec);
        Install_File(fetched, Existing_File_Any_Case(Format_Folder, name));
    });
}

bool Databases_Update(const std::vector<std::string>& names, QWidget* anchor) {
    return list_worker(names, anchor, Into::Database_Folder, [](const fs::path& fetched, const std::string& name) {
        Install_Received_Database(fetched, Database_File_Path(name));
        SetAppPath(platform::clock::format(platform::clock::now()), listing_name(name));
    });
}

}  // namespace orvane
