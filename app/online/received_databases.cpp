#include "app/online/received_databases.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/online/database_install.h"
#include "app/online/local_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

fs::path previous_name(const fs::path& live) { return with_suffix(live, "-previous"); }

// Keeps the live file's contents under its previous name without copying
// where the file system allows.
void keep_previous(const fs::path& live) {
    const fs::path previous = previous_name(live);
    fs::remove(previous);
    std::error_code ec;
    fs::create_hard_link(live, previous, ec);
    if (ec) fs::copy_file(live, previous);
}

// The folder entries renamed, made durable; best effort.
void sync_folder(const fs::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) platform::log::write("online", "the folder " + folder.string() + " was not synced");
    if (fd >= 0) ::close(fd);
}

}  // namespace

fs::path Received_Name(const fs::path& live) { return with_suffix(live, "-received"); }

void Check_Received_Database(const fs::path& received, const std::string& required) {
    Require_Sound_Database(received);
    bool found = false;
    {
        db::Database file(received, db::OpenMode::ReadOnly);
        found = file.has_table(required);
    }
    // Nobody else knows the passing name: its in-use mark can go.
    std::error_code ignored;
    fs::remove(db::lock_path_for(received), ignored);
    if (!found) Local_Failure(received.filename().string() + " に " + required + " がありません");
}

void Swap_In_Received(const std::vector<fs::path>& live_files) {
    std::size_t kept = 0, swapped = 0;
    try {
        for (; kept < live_files.size(); ++kept) keep_previous(live_files[kept]);
        for (; swapped < live_files.size(); ++swapped)
            fs::rename(Received_Name(live_files[swapped]), live_files[swapped]);
    } catch (...) {
        for (std::size_t i = 0; i < swapped; ++i) {
            std::error_code ec;
            fs::rename(previous_name(live_files[i]), live_files[i], ec);
            if (ec)
                platform::log::write("online", "could not put back " + live_files[i].string() + " from " +
                                                   previous_name(live_files[i]).string() + ": " + ec.message());
        }
        for (std::size_t i = swapped; i < kept; ++i) {
            std::error_code ignored;
            fs::remove(previous_name(live_files[i]), ignored);
        }
        throw;
    }
    for (const fs::path& live : live_files) {
        std::error_code ignored;
        fs::remove(previous_name(live), ignored);
    }
    if (!live_files.empty()) sync_folder(live_files.front().parent_path());
}

void Discard_Received(const std::vector<fs::path>& live_files) noexcept {
    for (const fs::path& live : live_files) {
        std::error_code ignored;
        fs::remove(Received_Name(live), ignored);
        fs::remove(db::lock_path_for(Received_Name(live)), ignored);
    }
}

}  // namespace orvane
