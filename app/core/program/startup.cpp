#include "app/core/program/startup.h"

#include <QApplication>
#include <exception>
#include <filesystem>
#include <string>

#include "app/core/data/database_check.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/data/rollback_journal.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/app_path.h"
#include "app/core/program/header.h"
#include "app/core/program/last_database.h"
#include "app/core/program/leftover_files.h"
#include "app/core/program/opening_balances_taken_again.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/program_services.h"
#include "app/core/program/program_version.h"
#include "app/core/program/settings.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/menu_entries.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/application.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/lock/named_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace pf = platform::forms;

namespace {

const char* const Already_Running_Text =
    "☆☆☆ オルバは既に起動していますよー！２個は無理です。 ☆☆☆\r\n\r\n"
    "もし起動していなくてこのメッセージが出る場合は、以下の方法で対処して下さい。\r\n\r\n"
    "[Ctrl]と[Alt]を押しながら[Delete]を押します。\r\n"
    "[ﾀｽｸﾏﾈｰｼﾞｬ]を選択してOrvaneを終了させます。";
const char* const Connection_Needed_Text = "☆☆☆ ﾃﾞｰﾀﾍﾞｰｽとの接続が必要です ☆☆☆";
const char* const Data_Dialog_Title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (DATA.MDBを選択して下さい)";
const char* const Temp_Dialog_Title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (Temp.MDBを選択して下さい)";
const char* const Open_Failed_Title = "緊急ｴﾗｰ!!";
const char* const Open_Failed_Text = "ﾃﾞｰﾀﾃﾞｰｽが開けませんので終了します。再度起動してﾃﾞｰﾀﾍﾞｰｽと接続して下さい。";

void log_line(const std::string& text) { platform::log::write("startup", text); }

// A lookup that failed for another reason than the file being absent (a
// folder that cannot be read, a detached mount, a name too long).
struct Lookup_Failed {};

// A plain lookup of a file by its full path; the file is not opened.
bool file_exists(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) throw Lookup_Failed{};
    return fs::is_regular_file(status);
}

struct Folder_Found {
    std::string folder;
    bool store;  // whether DbPath is to be written
};

// The database folder by the stored value and the default places; nothing
// when the user has to choose it.
std::optional<Folder_Found> stored_or_default_folder(const std::string& program_folder) {
    const std::string stored = GetAppPath("DbPath");
    if (!Is_Blank(Value(stored))) {
        if (file_exists(Path_Join(stored, "DATA.mdb"))) return Folder_Found{stored, false};
        return std::nullopt;
    }
    const std::string base = Path_Join(program_folder, "DataBase");
    if (file_exists(Path_Join(base, "DATA.mdb"))) return Folder_Found{base, true};
    if (file_exists(Path_Join(program_folder, "DATA.mdb"))) return Folder_Found{program_folder, true};
    return std::nullopt;
}

// The folder of a file the user picks (any file: only its folder counts).
std::optional<std::string> chosen_folder(const char* title, const std::string& program_folder) {
    pf::OpenFileOptions options;
    options.title = title;
    options.folder = program_folder;
    const std::optional<std::string> file = pf::open_file_dialog(options);
    if (!file) return std::nullopt;
    return fs::path(*file).parent_path().string();
}

// A bounded number of fresh starts on a failing lookup, then the dialog.
std::optional<Folder_Found> database_folder(const std::string& program_folder) {
    for (int lookup = 1; lookup <= Db_Folder_Lookups; ++lookup) {
        try {
            return stored_or_default_folder(program_folder);
        } catch (const Lookup_Failed&) {
            log_line("DB_Connect: the database folder could not be looked up (lookup " + std::to_string(lookup) +
                     " of " + std::to_string(Db_Folder_Lookups) + ")");
        }
    }
    return std::nullopt;
}

std::optional<std::string> work_folder(const std::string& program_folder) {
    const std::string base = Path_Join(program_folder, "DataBase");
    if (file_exists(Path_Join(base, "Temp.Mdb"))) return base;
    if (file_exists(Path_Join(program_folder, "Temp.Mdb"))) return program_folder;
    return chosen_folder(Temp_Dialog_Title, program_folder);
}

// One level: the folder's parent must be there.
void make_when_missing(const std::string& folder) {
    if (!fs::is_directory(folder)) fs::create_directory(folder);
}

void refuse_without_database() { pf::message_box(Connection_Needed_Text); }

// Why DATA.mdb or Temp.Mdb cannot be used. Only the shop's DATA.mdb that
// is no database at all makes the start-up forget its folder: a damaged
// work file or a busy, locked or read-only DATA.mdb is still the shop's.
std::optional<Open_Failure> test_open() {
    if (std::optional<Open_Failure> failure = Check_Database_File(Data_Mdb_Path)) return failure;
    std::optional<Open_Failure> failure = Check_Database_File(Temp_Mdb_Path);
    if (failure) failure->not_a_database = false;
    return failure;
}

// The end of a start whose databases cannot be opened or upgraded. DbPath
// goes back to <program folder>/DataBase only when the shop's DATA.mdb is
// no database, so that the next start looks there first.
int end_without_database(const Open_Failure& failure) {
    pf::message_box(failure.text + "\r\n\r\n" + Open_Failed_Text, pf::MsgButtons::Ok, Open_Failed_Title);
    const std::string default_folder = Path_Join(Program_Folder(), "DataBase");
    log_line("the program ends, its databases cannot be used: " + failure.text +
             (failure.not_a_database ? "; DbPath is reset to " + default_folder : std::string()));
    if (failure.not_a_database) SetAppPath(default_folder, "DbPath");
    return 1;
}

// The part of the start-up whose errors end the program after their text
// is shown.
void load_and_show() {
    System_Table_Create();
    System_Load();
    Color_Table_Init();
    Denshu_Title_Init();
    Update_Check_Show();
    Header_Show();
    Menu_Index = Menu_Slip_Entry;
    Menu_Screen_Open(Menu_Slip_Entry);
}

}  // namespace

bool DB_Connect() {
    try {
        const std::string program_folder = Program_Folder();
        std::optional<Folder_Found> found = database_folder(program_folder);
        if (!found) {
            const std::optional<std::string> chosen = chosen_folder(Data_Dialog_Title, program_folder);
            if (!chosen) {
                refuse_without_database();
                return false;
            }
            found = Folder_Found{*chosen, true};
        }
        if (found->store) SetAppPath(found->folder, "DbPath");
        Db_Folder = found->folder;
        Data_Mdb_Path = Path_Join(Db_Folder, "DATA.mdb");
        Jftd_Mdb_Path = Path_Join(Db_Folder, "JFTD.mdb");
        OldData_Mdb_Path = Path_Join(Db_Folder, "OldDATA.mdb");

        const std::optional<std::string> work = work_folder(program_folder);
        if (!work) {
            refuse_without_database();
            return false;
        }
        Temp_Mdb_Path = Path_Join(*work, "Temp.Mdb");
        Zip_Mdb_Path = Path_Join(*work, "Zip.mdb");

        Jftd_Folder = Path_Join(program_folder, "JFTD");
        make_when_missing(Jftd_Folder);
        Temp_Folder = Path_Join(program_folder, "Temp");
        make_when_missing(Temp_Folder);
        Report_Data_Folder = Path_Join(program_folder, "Folivra/Data");
        make_when_missing(Report_Data_Folder);
        Format_Folder = Path_Join(program_folder, "Folivra/Format/");

        // The list grids bind to the database files themselves.
        Ado_Conn_Data = Data_Mdb_Path;
        Ado_Conn_OldData = OldData_Mdb_Path;
        Ado_Conn_Temp = Temp_Mdb_Path;
        Ado_Conn_Jftd = Jftd_Mdb_Path;
        Ado_Conn_Zip = Zip_Mdb_Path;
        return true;
    } catch (const Lookup_Failed&) {
        Fatal_Error("DB_Connect", "the work database's folder cannot be looked up");
    } catch (...) {
        Fatal_Error("DB_Connect");
    }
}

std::optional<int> Main() {
    pf::init_runtime();
    // The program ends through the shut-down only, never because the last
    // window (a message box before the frame exists) was closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationVersion(QString::fromStdString(App_Version_Text()));

    try {
        if (!platform::lock::acquire_instance_lock("Orvane")) {
            pf::message_box(Already_Running_Text);
            return 0;
        }
    } catch (const std::exception& e) {
        // Without its lock file the program cannot tell whether another copy
        // is working on the same files, so it does not start.
        pf::message_box(Error_Description(e, "startup"));
        return 1;
    }
    App_Dir_Set();
    // Everything the program skips or fails from here on is written there.
    if (!platform::log::open(Path_Join(Program_Folder(), Log_File_Name))) {
        platform::log::write("startup", "the log file cannot be written in " + Program_Folder());
    }
    if (!DB_Connect()) return 0;
    Interrupted_Work_Recover();
    Leftover_Files_Remove();

    const std::string last = Last_Data_File();
    if (const std::optional<Open_Failure> failure = test_open()) return end_without_database(*failure);
    Tell_When_Another_Database(last);
    Rollback_Journal_Restore({Data_Mdb_Path, OldData_Mdb_Path, Jftd_Mdb_Path, Temp_Mdb_Path});
    try {
        DB_Upgrade();
    } catch (const std::exception& e) {
        // Each file's upgrade is one transaction: the file it failed on is as it was.
        Close_Databases();
        return end_without_database(Open_Failure{Error_Description(e, "startup"), false});
    }
    try {
        Opening_Balances_Taken_Again_Tell(Opening_Balances_Taken_Again_Look());
    } catch (const std::exception& e) {
        log_line(std::string("the opening balances taken over a second time were not looked for: ") + e.what());
    }
    try {
        load_and_show();
    } catch (const std::exception& e) {
        pf::set_hourglass(false);
        pf::message_box(Error_Description(e, "startup"));
        Close_Databases();
        return 1;
    }
    return std::nullopt;
}

}  // namespace orvane
