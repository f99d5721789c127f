/*
 * Checks a DATA.mdb chosen in a file dialog and, when the user agrees, records its folder as the
 * database path and ends the program. DbBtn_Click runs the dialog and passes the chosen path to
 * Db_Folder_Check. That check sorts the choice into unchanged, refused with a message, or an
 * acceptable folder that may lack JFTD.mdb. For an acceptable folder the user is asked,
 * Db_Folder_Prepare creates the missing JFTD.mdb, and only then is DbPath written. A refusal or a
 * failed creation is shown above the button and leaves the stored path as it was.
 */
#include "app/settings/database_folder.h"

#include <QWidget>
#include <exception>
#include <filesystem>

#include "app/core/data/database_check.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/shutdown.h"
#include "app/core/schema/database_files.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace pf = platform::forms;

namespace {

// The names the start-up opens.
constexpr const char* Data_File = "DATA.mdb";
// Looked for beside the chosen DATA.mdb: the archive must exist, while the member file may be
// created.
constexpr const char* Archive_File = "OldDATA.mdb";
constexpr const char* Member_File = "JFTD.mdb";
constexpr const char* Wrong_Name_Message = "接続先はDATA.MDBを選択して下さい。";
constexpr const char* No_Archive_Message =
    "選択したﾌｫﾙﾀﾞにOldDATA.mdbがありません。DATA.mdbと一緒にOldDATA.mdbも同じﾌｫﾙﾀﾞに置いて下さい。";
constexpr const char* Member_File_Failed_Message = "選択したﾌｫﾙﾀﾞにJFTD.mdbを作成できません。";

// Lower-cases ASCII letters only; any other byte, including the bytes of multibyte text, passes
// through unchanged.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A case-insensitive text match answers first. Otherwise the file system decides, and an error,
// such as `b` not existing, gives false rather than an exception.
bool same_file(const std::string& a, const std::string& b) {
    if (lower(a) == lower(b)) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

Db_Folder_Choice Db_Folder_Check(const std::string& chosen, const std::string& in_use) {
    std::error_code ec;
    // A path that is not a regular file, or that names the file in use, returns the default
    // Unchanged choice: nothing is shown or asked.
    if (!fs::is_regular_file(chosen, ec) || same_file(chosen, in_use)) return {};
    const fs::path file(chosen);
    const std::string folder = file.parent_path().string();
    // The start-up looks for DATA.mdb by that exact name in the folder.
    if (lower(file.filename().string()) != "data.mdb" || !fs::is_regular_file(file.parent_path() / Data_File, ec))
        return {Db_Folder_Choice::Refused, {}, Wrong_Name_Message};
    // Checked at the exact-name path rather than at `chosen`, because that is the file the next
    // start opens.
    if (std::optional<Open_Failure> failure = Check_Database_File((file.parent_path() / Data_File).string()))
        return {Db_Folder_Choice::Refused, {}, failure->text};
    const fs::path archive = file.parent_path() / Archive_File;
    if (!fs::is_regular_file(archive, ec)) return {Db_Folder_Choice::Refused, {}, No_Archive_Message};
    if (std::optional<Open_Failure> failure = Check_Database_File(archive.string()))
        return {Db_Folder_Choice::Refused, {}, failure->text};
    Db_Folder_Choice choice{Db_Folder_Choice::Folder, folder, {}};
    // fs::exists reports false on an error, so an unreadable folder entry is also treated as a
    // missing JFTD.mdb.
    choice.create_jftd = !fs::exists(file.parent_path() / Member_File, ec);
    return choice;
}

std::optional<std::string> Db_Folder_Prepare(const Db_Folder_Choice& choice) {
    if (!choice.create_jftd) return std::nullopt;
    const fs::path target = fs::path(choice.folder) / Member_File;
    // Made under another name first: a failure never leaves a half-made
    // file where the next start would find it.
    const fs::path made = fs::path(choice.folder) / (std::string(".creating-") + Member_File);
    std::error_code ec;
    try {
        // Clears any leftover from an earlier failed attempt; the error_code form ignores a file
        // that is absent.
        fs::remove(made, ec);
        schema::create_database_file(schema::DatabaseFile::Jftd, made);
        // Only a fully created file takes the real name. The throwing form of rename lands a
        // failure in the handler below.
        fs::rename(made, target);
        platform::log::write("DbBtn", "created an empty " + target.string());
        return std::nullopt;
    } catch (const std::exception& e) {
        // Removes the half-made file under its temporary name; the real name was never touched.
        fs::remove(made, ec);
        platform::log::write("DbBtn", "cannot create " + target.string() + ": " + e.what());
        return std::string(Member_File_Failed_Message);
    }
}

void DbBtn_Click(QWidget& button) {
    pf::OpenFileOptions options;
    options.title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (DATA.MDBを選択して下さい)";
    options.filter = "MDB ファイル (*.MDB)|*.MDB";
    options.default_extension = "mdb";
    options.file_name = "DATA.MDB";
    options.folder = Program_Folder();
    // Empty when the dialog is cancelled, which leads straight to App_Dir_Set.
    const std::optional<std::string> chosen = pf::open_file_dialog(options);
    if (chosen) {
        const Db_Folder_Choice choice = Db_Folder_Check(*chosen, Data_Mdb_Path);
        if (choice.kind == Db_Folder_Choice::Refused) {
            platform::log::write("DbBtn", "refused " + *chosen + ": " + choice.message);
            std::string message = choice.message;
            Err_Dialog_Show(message, &button, Place_Above_Left_Aligned);
        } else if (choice.kind == Db_Folder_Choice::Folder &&
                   pf::message_box("ﾃﾞｰﾀﾃﾞｰｽを" + *chosen + "に変更します。\r\n一度ｼｽﾃﾑを終了します。",
                                   pf::MsgButtons::YesNo, "接続先変更") == pf::MsgResult::Yes) {
            if (std::optional<std::string> failed = Db_Folder_Prepare(choice)) {
                Err_Dialog_Show(*failed, &button, Place_Above_Left_Aligned);
            } else {
                // DbPath is written only after the member file is in place, so the next start
                // never finds a folder it cannot use.
                SetAppPath(choice.folder, "DbPath");
                App_End();
                // This is the only path that skips App_Dir_Set.
                return;
            }
        }
    }
    // Reached after a cancel, an unchanged or refused choice, a No answer or a failed preparation.
    App_Dir_Set();
}

}  // namespace orvane
