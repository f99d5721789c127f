#include "app/online/database_install.h"

#include <string>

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
    Install_File(from, to);
}

void Install_Received_Database(const fs::path& fetched, const fs::path& to) {
    const std::string name = to.filename().string();
    const std::optional<schema::DatabaseFile> which = Own_Database_File(name);
    if (!which) Local_Failure(name + " はこのプログラムのデータベースではありません。");
    fs::path copy = fetched;
    copy += "-copy";
    Copy_Into_Own_Schema(fetched, *which, copy);
    try {
        Install_Database(copy, to);
    } catch (...) {
        Remove_Quietly(copy, "online");
        throw;
    }
    Remove_Quietly(copy, "online");
}

}  // namespace orvane
