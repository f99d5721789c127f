#include "app/online/received_databases.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "app/core/program/settings.h"
#include "app/online/database_hold.h"
#include "app/online/download_leftovers.h"
#include "app/online/local_files.h"
#include "app/online/received_file.h"
#include "app/online/schema_copy.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* Area = "online";

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

fs::path previous_name(const fs::path& live) { return with_suffix(live, "-previous"); }

// What a download of `live` makes beside it: the file fetched, the copy
// made of it, and what SQLite keeps beside each while it reads or writes.
std::vector<fs::path> download_files(const fs::path& live) {
    std::vector<fs::path> files;
    for (const fs::path& file : {Fetched_Name(live), Received_Name(live)}) {
        files.push_back(file);
        for (const fs::path& sidecar : Database_Sidecars(file)) files.push_back(sidecar);
    }
    return files;
}

bool sync_path(const fs::path& path, int flags) noexcept {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced;
}

// The folder entries made or renamed, made durable; best effort.
void sync_folder(const fs::path& folder) noexcept { Sync_Folder(folder, Area); }

// Keeps the live file's contents under its previous name without copying
// where the file system allows; a copy is made durable, as the swap may
// later rely on it.
void keep_previous(const fs::path& live) {
    const fs::path previous = previous_name(live);
    fs::remove(previous);
    std::error_code ec;
    fs::create_hard_link(live, previous, ec);
    if (!ec) return;
    fs::copy_file(live, previous);
    if (!sync_path(previous, O_RDONLY))
        throw fs::filesystem_error("cannot sync", previous, std::error_code(errno, std::generic_category()));
}

// The marker: the names of the live files, one a line, written whole
// (beside it first, then renamed) and made durable before the first live
// file is renamed.
void write_marker(const std::vector<fs::path>& live_files) {
    const fs::path marker = Swap_Marker_Name(live_files.front());
    const fs::path partial = with_suffix(marker, ".new");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const fs::path& live : live_files) out << live.filename().string() << '\n';
        out.close();
        if (!out) throw fs::filesystem_error("cannot write", partial, std::make_error_code(std::errc::io_error));
    }
    if (!sync_path(partial, O_RDONLY))
        throw fs::filesystem_error("cannot sync", partial, std::error_code(errno, std::generic_category()));
    fs::rename(partial, marker);
    sync_folder(marker.parent_path());
}

// The live files a marker names, in the marker's folder; nothing from a
// marker that cannot be read.
std::vector<fs::path> marked_files(const fs::path& marker) {
    std::ifstream in(marker, std::ios::binary);
    std::vector<fs::path> files;
    for (std::string name; std::getline(in, name);)
        if (!name.empty() && name.find('/') == std::string::npos) files.push_back(marker.parent_path() / name);
    return files;
}

void remove_logged(const fs::path& file) noexcept {
    std::error_code ec;
    if (fs::remove(file, ec)) platform::log::write(Area, "removed " + file.string());
    if (ec) platform::log::write(Area, "cannot delete " + file.string() + ": " + ec.message());
}

// What a transfer of `live` kept or fetched, left over once no swap is
// under way: the kept file, the download, the received file and their
// sidecars, and the file the FTP client writes before it takes the
// download's name (left by a download killed during its get), unless a
// download running elsewhere holds it.
void remove_download_leftovers(const fs::path& live) noexcept {
    remove_logged(previous_name(live));
    for (const fs::path& file : download_files(live)) remove_logged(file);
    std::vector<fs::path> removed;
    Remove_Unheld_Leftover(with_suffix(Fetched_Name(live), ".part"), removed);
}

// Ends a swap (done or undone): the marker goes first, then what it kept.
void finish(const fs::path& marker, const std::vector<fs::path>& live_files) noexcept {
    remove_logged(marker);
    if (!live_files.empty()) sync_folder(live_files.front().parent_path());
    for (const fs::path& live : live_files) remove_download_leftovers(live);
}

// Puts each live file's previous contents back; false when one of them is
// missing (nothing is then renamed) or a rename fails.
bool roll_back(const std::vector<fs::path>& live_files) noexcept {
    for (const fs::path& live : live_files)
        if (std::error_code ec; !fs::is_regular_file(previous_name(live), ec)) return false;
    for (const fs::path& live : live_files) {
        std::error_code ec;
        fs::rename(previous_name(live), live, ec);
        if (ec) {
            platform::log::write(Area, "could not put back " + live.string() + " from " + previous_name(live).string() +
                                           ": " + ec.message());
            return false;
        }
    }
    sync_folder(live_files.front().parent_path());
    return true;
}

// Renames the received files that are still waiting; false when one fails.
bool complete(const std::vector<fs::path>& live_files) noexcept {
    for (const fs::path& live : live_files) {
        std::error_code ec;
        if (!fs::exists(Received_Name(live), ec)) continue;  // renamed before the crash
        fs::rename(Received_Name(live), live, ec);
        if (ec) {
            platform::log::write(Area, "could not rename " + Received_Name(live).string() + ": " + ec.message());
            return false;
        }
    }
    sync_folder(live_files.front().parent_path());
    return true;
}

const char* const Interrupted_Text = "前回、開発元から受信したデータへの入れ替えが途中で止まっていました。\r\n";

const char* const Held_Elsewhere_Text =
    "開発元から受信したデータへの入れ替えが終わっていませんが、他の端末がデータベースを使用中のため、"
    "そのままにしました。\r\n他の端末での作業が終わってから、Orvaneをもう一度起動して下さい。";

std::string recover_marked(const fs::path& marker) {
    const std::vector<fs::path> live_files = marked_files(marker);
    if (live_files.empty()) {
        platform::log::write(Area, "an unreadable swap marker is removed: " + marker.string());
        remove_logged(marker);
        return {};
    }
    // The marker is written only when every received file was whole and
    // checked and every previous file kept: both roads are open, and the
    // one the user asked for is taken first.
    if (complete(live_files)) {
        platform::log::write(Area, "the interrupted swap of received databases is completed (" + marker.string() + ")");
        finish(marker, live_files);
        return std::string(Interrupted_Text) + "受信したデータへの入れ替えを完了しました。";
    }
    if (roll_back(live_files)) {
        platform::log::write(Area,
                             "the interrupted swap of received databases is rolled back (" + marker.string() + ")");
        finish(marker, live_files);
        return std::string(Interrupted_Text) +
               "入れ替えを完了できないため、受信前のデータに戻しました。もう一度データを受信して下さい。";
    }
    platform::log::write(Area,
                         "the interrupted swap of received databases can be neither completed nor rolled back; "
                         "the marker stays: " +
                             marker.string());
    return std::string(Interrupted_Text) + "入れ替えを完了することも元に戻すこともできませんでした。\r\n" +
           marker.parent_path().string() + " の -received、-previous の付いたファイルをご確認下さい。";
}

// The settings row every screen reads must load from the received file
// before it takes the live file's place: a row the program cannot load
// would only be found once the swap is done.
void require_settings_row(const fs::path& received, const std::string& name) {
    Unsound problem;
    {
        platform::db::Database copy(received, platform::db::OpenMode::ReadOnly);
        problem = Settings_Row_Problem(copy);
    }
    Remove_Quietly(platform::db::lock_path_for(received), Area);  // the read's in-use mark
    if (problem) Local_Failure(name + " の" + *problem);
}

}  // namespace

fs::path Fetched_Name(const fs::path& live) { return with_suffix(live, "-fetched"); }
fs::path Received_Name(const fs::path& live) { return with_suffix(live, "-received"); }
fs::path Swap_Marker_Name(const fs::path& first_live) { return with_suffix(first_live, "-swap"); }

void Make_Received_Database(const fs::path& live, schema::DatabaseFile which, const Copy_Room& room) {
    const fs::path fetched = Fetched_Name(live);
    const std::string name = live.filename().string();
    try {
        Copy_Into_Own_Schema(fetched, name, which, Received_Name(live), room);
        if (which == schema::DatabaseFile::Data) require_settings_row(Received_Name(live), name);
    } catch (...) {
        Remove_With_Sidecars(fetched);
        Remove_With_Sidecars(Received_Name(live));
        throw;
    }
    Remove_With_Sidecars(fetched);
}

void Swap_In_Received(const std::vector<fs::path>& live_files) {
    if (live_files.empty()) return;
    const fs::path folder = live_files.front().parent_path();
    const fs::path marker = Swap_Marker_Name(live_files.front());
    std::size_t kept = 0, swapped = 0;
    try {
        for (; kept < live_files.size(); ++kept) keep_previous(live_files[kept]);
        sync_folder(folder);
        write_marker(live_files);
        for (; swapped < live_files.size(); ++swapped)
            fs::rename(Received_Name(live_files[swapped]), live_files[swapped]);
        sync_folder(folder);
    } catch (...) {
        bool all_back = true;
        for (std::size_t i = 0; i < swapped; ++i) {
            std::error_code ec;
            fs::rename(previous_name(live_files[i]), live_files[i], ec);
            if (ec) {
                all_back = false;
                platform::log::write(Area, "could not put back " + live_files[i].string() + " from " +
                                               previous_name(live_files[i]).string() + ": " + ec.message());
            }
        }
        sync_folder(folder);
        // A file not put back leaves the marker to the next start.
        if (all_back) {
            std::error_code ignored;
            fs::remove(marker, ignored);
            fs::remove(with_suffix(marker, ".new"), ignored);
            for (std::size_t i = 0; i < kept; ++i) fs::remove(previous_name(live_files[i]), ignored);
        }
        throw;
    }
    std::error_code ignored;
    fs::remove(marker, ignored);
    sync_folder(folder);
    for (const fs::path& live : live_files) fs::remove(previous_name(live), ignored);
}

void Discard_Received(const std::vector<fs::path>& live_files) noexcept {
    for (const fs::path& live : live_files)
        for (const fs::path& file : download_files(live)) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
}

std::optional<std::string> Received_Swap_Recover(const std::vector<fs::path>& live_files) {
    if (live_files.empty()) return std::nullopt;
    const fs::path marker = Swap_Marker_Name(live_files.front());
    std::error_code ec;
    // The transfer's own hold: while another terminal has the files (a
    // transfer under way there, or its program using them), its marker and
    // its received files are its own, and nothing here may touch them.
    Database_Hold hold;
    if (!hold.take(live_files, std::chrono::milliseconds(0))) {
        platform::log::write(Area,
                             "the received databases are left alone, the files are held elsewhere: " + hold.failure());
        if (!fs::exists(marker, ec)) return std::nullopt;
        return std::string(Held_Elsewhere_Text);
    }
    remove_logged(with_suffix(marker, ".new"));  // a marker never finished: no swap began
    if (fs::exists(marker, ec)) {
        std::string told = recover_marked(marker);
        if (told.empty()) return std::nullopt;
        return told;
    }
    // Without a marker no live file was touched, or the swap was complete:
    // what it kept or fetched is left over.
    for (const fs::path& live : live_files) remove_download_leftovers(live);
    return std::nullopt;
}

}  // namespace orvane
