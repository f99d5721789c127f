#include "app/online/download_leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/online/local_files.h"
#include "app/online/received_databases.h"
#include "app/online/received_file.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

constexpr const char* Area = "online";

fs::path note_path(const fs::path& temp_folder) { return temp_folder / "DATA.mdb-download"; }

// Which file a name stands for: its disk and its number there. A file
// renamed into the name (a copy put in place, a received file swapped in)
// is another.
struct Identity {
    unsigned long long device = 0, inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return Identity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The note's lines: "live" or "earlier", the file's name, its identity.
std::string note_text(const fs::path& temp_folder, const std::vector<fs::path>& live_files) {
    std::ostringstream text;
    for (const fs::path& live : live_files) {
        const std::optional<Identity> now = identity_of(live);
        if (!now) throw std::system_error(errno, std::generic_category(), "cannot look at " + live.string());
        text << "live\t" << live.filename().string() << '\t' << now->device << '\t' << now->inode << '\n';
        if (const std::optional<Identity> earlier = identity_of(temp_folder / live.filename()))
            text << "earlier\t" << live.filename().string() << '\t' << earlier->device << '\t' << earlier->inode
                 << '\n';
    }
    return text.str();
}

struct Note {
    std::vector<std::pair<std::string, Identity>> live, earlier;
};

std::optional<Note> read_note(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Note note;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string role, name;
        Identity identity;
        if (!std::getline(fields, role, '\t') || !std::getline(fields, name, '\t') ||
            !(fields >> identity.device >> identity.inode) || name.find('/') != std::string::npos)
            return std::nullopt;
        if (role == "live")
            note.live.emplace_back(name, identity);
        else if (role == "earlier")
            note.earlier.emplace_back(name, identity);
        else
            return std::nullopt;
    }
    if (note.live.empty()) return std::nullopt;
    return note;
}

// Whether every live file is still the file the download began with.
bool live_files_as_noted(const Note& note, const std::vector<fs::path>& live_files) {
    for (const fs::path& live : live_files) {
        bool same = false;
        for (const auto& [name, identity] : note.live)
            if (name == live.filename().string()) same = identity_of(live) == identity;
        if (!same) return false;
    }
    return true;
}

bool noted_earlier(const Note& note, const fs::path& copy) {
    const std::optional<Identity> now = identity_of(copy);
    for (const auto& [name, identity] : note.earlier)
        if (name == copy.filename().string() && now == identity) return true;
    return false;
}

void fill_durably(int descriptor, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "cannot write the download's note");
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(descriptor) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write the download's note");
}

}  // namespace

void Remove_Unheld_Leftover(const fs::path& file, std::vector<fs::path>& removed) {
    std::error_code error;
    switch (platform::lock::remove_unless_held(file, error)) {
    case platform::lock::Unheld_Removal::Removed:
        platform::log::write(Area, "removed " + file.string());
        removed.push_back(file);
        break;
    case platform::lock::Unheld_Removal::Held:
        platform::log::write(Area, "kept " + file.string() + ": a running program holds it");
        break;
    case platform::lock::Unheld_Removal::Failed:
        platform::log::write(Area, "cannot remove " + file.string() + ": " + error.message());
        break;
    case platform::lock::Unheld_Removal::Absent: break;
    }
}

std::vector<fs::path> Download_Leftovers_Remove(const std::string& temp_folder) {
    std::vector<fs::path> removed;
    std::error_code ec;
    for (fs::directory_iterator it(temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == ".part" && it->is_regular_file(kind)) Remove_Unheld_Leftover(it->path(), removed);
    }
    return removed;
}

Support_Download_Note::Support_Download_Note(const fs::path& temp_folder, const std::vector<fs::path>& live_files)
    : held_(note_path(temp_folder),
            [text = note_text(temp_folder, live_files)](int descriptor) { fill_durably(descriptor, text); }) {
    Sync_Folder(temp_folder, Area);
}

std::vector<fs::path> Support_Download_Leftovers_Remove(const fs::path& temp_folder,
                                                        const std::vector<fs::path>& live_files) {
    std::vector<fs::path> removed;
    const fs::path note_file = note_path(temp_folder);
    std::error_code ec;
    if (live_files.empty() || !fs::exists(note_file, ec)) return removed;
    platform::lock::FileHold hold;
    try {
        hold = platform::lock::FileHold(note_file);
    } catch (const std::system_error& e) {
        platform::log::write(
            Area, "kept the support download's copies in " + temp_folder.string() + ": " +
                      (e.code() == std::errc::device_or_resource_busy ? "a running download holds " + note_file.string()
                                                                      : std::string(e.what())));
        return removed;
    }
    if (fs::exists(Swap_Marker_Name(live_files.front()), ec)) {
        platform::log::write(Area, "kept the support download's copies in " + temp_folder.string() +
                                       ": the swap of the received files is not finished");
        return removed;
    }
    const std::optional<Note> note = read_note(note_file);
    if (!note)
        platform::log::write(
            Area, "the support download's note cannot be read; its copies in " + temp_folder.string() + " are kept");
    else if (!live_files_as_noted(*note, live_files))
        platform::log::write(Area, "kept the support download's copies in " + temp_folder.string() +
                                       ": the live files are no longer those it began with");
    else
        for (const fs::path& live : live_files) {
            const fs::path copy = temp_folder / live.filename();
            if (!fs::exists(copy, ec) || noted_earlier(*note, copy)) continue;
            Remove_Leftover(copy, removed, Area);
            for (const fs::path& sidecar : Database_Sidecars(copy)) Remove_Leftover(sidecar, removed, Area);
        }
    Remove_Leftover(note_file, removed, Area);
    return removed;
}

}  // namespace orvane
