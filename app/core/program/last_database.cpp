/*
 * Keeps the database path of the last start in an app-path value. At a start on another file, it
 * tells the user in a message box and records the new path, so each change is told only once.
 */
#include "app/core/program/last_database.h"

#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/program/app_path.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

const char* const Other_Database_Text = "☆☆☆ 前回とは別のﾃﾞｰﾀﾍﾞｰｽに接続します ☆☆☆";

// The same file under another name (a link, a trailing "/.") is no other.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // equivalent fails when either file is gone; the fallback compares normalized absolute paths,
    // so "d/./DATA.mdb" and "d/DATA.mdb" still match.
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(fs::absolute(a), ec) == fs::weakly_canonical(fs::absolute(b), ec);
}

}  // namespace

std::string Last_Data_File() {
    const std::string last = GetAppPath(Last_Data_Value);
    // A blank recorded value counts as none recorded.
    if (!Is_Blank(Value(last))) return last;
    SetAppPath(Data_Mdb_Path, Last_Data_Value);
    return Data_Mdb_Path;
}

void Tell_When_Another_Database(const std::string& last) {
    if (same_file(last, Data_Mdb_Path)) return;
    platform::log::write("last_database", "the program starts on " + Data_Mdb_Path + ", the last start was on " + last);
    platform::forms::message_box(std::string(Other_Database_Text) + "\r\n\r\n接続先 = " + Data_Mdb_Path +
                                 "\r\n前回の接続先 = " + last);
    SetAppPath(Data_Mdb_Path, Last_Data_Value);
}

}  // namespace orvane
