#include "app/online/install_leftovers.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Area = "online";

// The files the live update fetches into Temp and installs as databases.
constexpr const char* Installed_Databases[] = {"jftd.mdb", "temp.mdb", "zip.mdb"};

bool ends_with_cut(std::string& name, std::string_view suffix) {
    if (!name.ends_with(suffix)) return false;
    name.resize(name.size() - suffix.size());
    return true;
}

// The database file whose in-use mark guards the leftover `name` (the
// fetched file, its copy, either while it is made); nothing for another file.
std::optional<std::string> guarding_file(const std::string& name) {
    std::string base = name;
    for (const char* sidecar : {"-journal", "-wal", "-shm", "-lock"})
        if (ends_with_cut(base, sidecar)) break;
    std::string stem = base;
    ends_with_cut(stem, ".new");  // a file being made, before it takes its name
    ends_with_cut(stem, "-copy");
    const std::string lowered = listing_name(stem);
    const bool installed = std::any_of(std::begin(Installed_Databases), std::end(Installed_Databases),
                                       [&](const char* file) { return lowered == file; });
    if (!installed) return std::nullopt;
    return base;
}

bool is_live(const fs::path& file, const std::vector<fs::path>& live_files) {
    return std::any_of(live_files.begin(), live_files.end(), [&](const fs::path& live) {
        std::error_code ec;
        return file.lexically_normal() == live.lexically_normal() || fs::equivalent(file, live, ec);
    });
}

// The leftovers of one file, removed while its mark is held against every
// other user; its own mark last.
void remove_group(const fs::path& guarded, std::vector<fs::path> files, std::vector<fs::path>& removed) {
    db::FileLock mark;
    if (mark.acquire(guarded, db::FileLock::Kind::Exclusive) != db::FileLock::Result::Held) {
        for (const fs::path& file : files) platform::log::write(Area, "kept " + file.string() + ": it is in use");
        return;
    }
    const fs::path lock = db::lock_path_for(guarded);
    std::erase(files, lock);
    for (const fs::path& file : files) Remove_Leftover(file, removed, Area);
    Remove_Leftover(lock, removed, Area);
}

}  // namespace

std::vector<fs::path> Install_Leftovers_Remove(const std::string& temp_folder,
                                               const std::vector<fs::path>& live_files) {
    std::map<fs::path, std::vector<fs::path>> groups;
    std::error_code ec;
    for (fs::directory_iterator it(temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::optional<std::string> guard = guarding_file(it->path().filename().string());
        if (guard) groups[it->path().parent_path() / *guard].push_back(it->path());
    }
    std::vector<fs::path> removed;
    for (auto& [guarded, files] : groups) {
        if (is_live(guarded, live_files)) continue;
        remove_group(guarded, std::move(files), removed);
    }
    return removed;
}

}  // namespace orvane
