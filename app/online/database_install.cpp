#include "app/online/database_install.h"

#include <string>

#include "app/core/data/database_paths.h"
#include "app/online/file_install.h"
#include "app/online/local_files.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"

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
    case db::FileLock::Result::Busy: Local_Failure("ﾃﾞｰﾀﾍﾞｰｽが使用中です: " + to.string());
    case db::FileLock::Result::Unavailable:
        Local_Failure("ﾃﾞｰﾀﾍﾞｰｽが使用中でないことを確かめられません: " + to.string());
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

}  // namespace orvane
