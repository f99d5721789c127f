#include "app/online/database_install.h"

#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/online/file_install.h"
#include "app/online/local_files.h"
#include "app/online/schema_copy.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

// No room for the new file: the disk or the user's quota full, or the
// largest file the system lets the program write reached. A copy cut short
// is reported as an input/output error whatever stopped it, so the room
// left in the folder and the largest file allowed are looked at too.
bool disk_full(const std::error_code& error, const fs::path& folder, std::uintmax_t needed) {
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large ||
        condition == std::error_condition(EDQUOT, std::generic_category()))
        return true;
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (!ec && space.available < needed) return true;
    rlimit largest{};
    return ::getrlimit(RLIMIT_FSIZE, &largest) == 0 && largest.rlim_cur != RLIM_INFINITY && largest.rlim_cur < needed;
}

// Writes `from` in place of `to`; a failure tells the shop why in Japanese,
// a full disk as such, and leaves the path and the system's words to the log.
void put_in_place(const fs::path& from, const fs::path& to) {
    try {
        Replace_File(from, to);
    } catch (const fs::filesystem_error& e) {
        platform::log::write("online", "cannot put " + from.string() + " in place of " + to.string() + ": " + e.what());
        std::error_code ec;
        const std::uintmax_t needed = fs::file_size(from, ec);
        const std::string name = to.filename().string();
        if (disk_full(e.code(), to.parent_path(), ec ? 0 : needed))
            Local_Failure("ディスクがいっぱいのため、" + name + " を置き換えられません。");
        Local_Failure(name + " を置き換えられません。ディスクの読み書きに失敗しました。");
    }
}

}  // namespace

void Require_Sound_Database(const fs::path& file, const Database_Shape& shape) {
    if (const Unsound problem = Database_Problem(file, shape)) Local_Failure(*problem);
}

void Install_Database(const fs::path& from, const fs::path& to) {
    Require_Sound_Database(from, Shape_Of(to.filename().string()));
    Close_Databases();
    // Held for a file not there yet too: a start elsewhere leaves the hidden
    // copy beside it alone only while its mark is held.
    db::FileLock mark;
    switch (mark.acquire(to, db::FileLock::Kind::Exclusive)) {
    case db::FileLock::Result::Held: break;
    case db::FileLock::Result::Busy:
        platform::log::write("online", to.string() + " is in use: it is not replaced");
        Local_Failure("ﾃﾞｰﾀﾍﾞｰｽが使用中です: " + to.filename().string());
    case db::FileLock::Result::Unavailable:
        platform::log::write("online", "whether " + to.string() + " is in use cannot be told: it is not replaced");
        Local_Failure("ﾃﾞｰﾀﾍﾞｰｽが使用中でないことを確かめられません: " + to.filename().string());
    }
    // A journal left by a crash belongs to the old file; beside the new one
    // it would be played into it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path journal = to;
        journal += suffix;
        Remove_Quietly(journal, "online");
    }
    put_in_place(from, to);
}

void Install_Received_Database(const fs::path& fetched, const fs::path& to) {
    const std::string name = fetched.filename().string();  // as the server lists it
    const std::optional<schema::DatabaseFile> which = Own_Database_File(to.filename().string());
    if (!which) Local_Failure(name + " はこのプログラムのデータベースではありません。");
    fs::path copy = fetched;
    copy += "-copy";
    Copy_Into_Own_Schema(fetched, name, *which, copy);
    try {
        Install_Database(copy, to);
    } catch (...) {
        Remove_Quietly(copy, "online");
        throw;
    }
    Remove_Quietly(copy, "online");
}

}  // namespace orvane
