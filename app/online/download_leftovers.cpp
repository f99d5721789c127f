/*
 * Cleans up what an interrupted download leaves in the temp folder. Plain downloads leave .part
 * files, which are removed unless a running program holds them. A support download holds a note
 * that names each live file's identity (disk and inode), along with that of any copy already in
 * Temp under its name, and later appends the identities of the received files. On a later start,
 * Support_Download_Leftovers_Remove reads that note under its hold and judges from the identities
 * which copies in Temp to remove, and then removes the note itself.
 */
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
    // A file that cannot be looked at, an absent one included, has no identity, and so it matches
    // no noted identity.
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return Identity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// A note's line: the role ("live", "earlier" or "received"), the file's
// name, its identity.
std::string note_line(const char* role, const fs::path& file, const Identity& identity) {
    // The fields are tab-separated and every line ends in LF, which parse_note relies on to drop a
    // line that was cut short.
    return std::string(role) + '\t' + file.filename().string() + '\t' + std::to_string(identity.device) + '\t' +
           std::to_string(identity.inode) + '\n';
}

Identity identity_needed(const fs::path& file) {
    const std::optional<Identity> now = identity_of(file);
    // A file the note must name but that cannot be looked at throws, so no note is made or
    // extended without it.
    if (!now) throw std::system_error(errno, std::generic_category(), "cannot look at " + file.string());
    return *now;
}

std::string note_text(const fs::path& temp_folder, const std::vector<fs::path>& live_files) {
    std::string text;
    for (const fs::path& live : live_files) {
        text += note_line("live", live, identity_needed(live));
        // An earlier copy is noted only when Temp already holds a file of the live file's name;
        // its absence is no error.
        if (const std::optional<Identity> earlier = identity_of(temp_folder / live.filename()))
            text += note_line("earlier", live, *earlier);
    }
    return text;
}

using Noted = std::vector<std::pair<std::string, Identity>>;

struct Note {
    Noted live, earlier, received;
};

// The note's whole lines; a line a kill cut short (the received files'
// being added) is no line yet.
std::optional<Note> parse_note(const std::string& text) {
    Note note;
    // Everything after the last LF is dropped: for "live\ta\t1\t2\nrec" only the first line is
    // read. With no LF at all, rfind gives npos, npos + 1 is 0, and the note is refused for
    // lacking live lines.
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string role, name;
        Identity identity;
        if (!std::getline(fields, role, '\t') || !std::getline(fields, name, '\t') ||
            !(fields >> identity.device >> identity.inode) || name.find('/') != std::string::npos)
            return std::nullopt;
        Noted* noted = role == "live" ? &note.live : role == "earlier" ? &note.earlier
                                                   : role == "received" ? &note.received
                                                                        : nullptr;
        if (!noted) return std::nullopt;
        noted->emplace_back(name, identity);
    }
    if (note.live.empty()) return std::nullopt;
    return note;
}

std::optional<Note> read_note(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parse_note(text.str());
}

// Whether every live file is the file `noted` names by its name.
bool live_files_are(const Noted& noted, const std::vector<fs::path>& live_files) {
    for (const fs::path& live : live_files) {
        bool same = false;
        for (const auto& [name, identity] : noted)
            if (name == live.filename().string()) same = identity_of(live) == identity;
        if (!same) return false;
    }
    return true;
}

bool is_noted(const Noted& noted, const fs::path& file) {
    const std::optional<Identity> now = identity_of(file);
    for (const auto& [name, identity] : noted)
        if (name == file.filename().string() && now == identity) return true;
    return false;
}

void remove_with_sidecars(const fs::path& file, std::vector<fs::path>& removed) {
    Remove_Leftover(file, removed, Area);
    for (const fs::path& sidecar : Database_Sidecars(file)) Remove_Leftover(sidecar, removed, Area);
}

// What a download that did not put its received files in place made in
// Temp: the copies the note does not know from before it. The copies an
// earlier download left stay while they are all there as noted: once one
// of them was replaced (a kill between the renames of the new copies),
// those left are a file of another moment alone, no backup pair.
void remove_copies_of(const Note& note, const fs::path& temp_folder, std::vector<fs::path>& removed) {
    // The earlier pair is whole only when every earlier line still matches the file of its name in
    // Temp; with no earlier lines, it counts as whole.
    bool earlier_whole = true;
    for (const auto& [name, identity] : note.earlier)
        earlier_whole = earlier_whole && identity_of(temp_folder / name) == identity;
    for (const auto& [name, identity] : note.live) {
        const fs::path copy = temp_folder / name;
        std::error_code ec;
        if (!fs::exists(copy, ec)) continue;
        // A copy whose identity is not among the earlier ones was made by this download.
        if (!is_noted(note.earlier, copy)) {
            remove_with_sidecars(copy, removed);
        } else if (!earlier_whole) {
            platform::log::write(Area, copy.string() + " is no longer one of a pair: the other was replaced");
            remove_with_sidecars(copy, removed);
        }
    }
}

// What the shop is told of copies a note that cannot be read leaves.
std::string kept_copies_text(const fs::path& temp_folder, const std::vector<std::string>& names) {
    std::string files;
    // Names are joined by "と": for DATA.mdb and OldDATA.mdb the list reads "DATA.mdb と
    // OldDATA.mdb".
    for (const std::string& name : names) files += (files.empty() ? "" : " と ") + name;
    return "前回、開発元からのデータ受信が途中で止まっていました。\r\n" + temp_folder.string() + " にある " + files +
           " が受信前に退避したデータかどうか分からないため、そのままにしています。今のデータに問題がなければ、"
           "削除して下さい。";
}

void fill_durably(int descriptor, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        // A write of nothing throws as well, so the loop never spins without progress.
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "cannot write the download's note");
        written += static_cast<std::size_t>(n);
    }
    // The fsync puts the lines on disk before the caller goes on, so a crash after this point
    // still finds them.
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
    // An unreadable folder or a failed step ends the scan quietly, and whatever was removed so far
    // is still returned.
    for (fs::directory_iterator it(temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // Only regular .part files are removed; a file whose kind cannot be told counts as not
        // regular.
        if (it->path().extension() == ".part" && it->is_regular_file(kind)) Remove_Unheld_Leftover(it->path(), removed);
    }
    return removed;
}

// The note's text is made before held_: a live file that cannot be looked at throws before
// anything is written. held_ is given the note's path and writes text_ through fill_durably, and
// the folder is then synced.
Support_Download_Note::Support_Download_Note(const fs::path& temp_folder, const std::vector<fs::path>& live_files)
    : temp_folder_(temp_folder),
      text_(note_text(temp_folder, live_files)),
      held_(note_path(temp_folder), [this](int descriptor) { fill_durably(descriptor, text_); }) {
    Sync_Folder(temp_folder, Area);
}

void Support_Download_Note::note_received(const std::vector<fs::path>& live_files) {
    std::string lines;
    // Each line carries the live file's name but the identity of the file at Received_Name(live),
    // so a later start can tell whether that file took the live file's place.
    for (const fs::path& live : live_files) lines += note_line("received", live, identity_needed(Received_Name(live)));
    // Writing at the end keeps the lines written at construction, and text_ grows only after the
    // write succeeds.
    if (::lseek(held_.descriptor(), 0, SEEK_END) < 0)
        throw std::system_error(errno, std::generic_category(), "cannot write the download's note");
    fill_durably(held_.descriptor(), lines);
    text_ += lines;
}

std::vector<fs::path> Support_Download_Note::remove_copies() const noexcept {
    std::vector<fs::path> removed;
    if (const std::optional<Note> note = parse_note(text_)) remove_copies_of(*note, temp_folder_, removed);
    return removed;
}

std::optional<std::string> Support_Download_Leftovers_Remove(const fs::path& temp_folder,
                                                             const std::vector<fs::path>& live_files) {
    const fs::path note_file = note_path(temp_folder);
    std::error_code ec;
    // With no live files or no note, there is nothing of a support download to clean and nothing
    // to tell.
    if (live_files.empty() || !fs::exists(note_file, ec)) return std::nullopt;
    platform::lock::FileHold hold;
    try {
        // Taking the hold fails as busy while a download still runs; that failure, like any other,
        // keeps the copies and the note.
        hold = platform::lock::FileHold(note_file);
    } catch (const std::system_error& e) {
        platform::log::write(
            Area, "kept the support download's copies in " + temp_folder.string() + ": " +
                      (e.code() == std::errc::device_or_resource_busy ? "a running download holds " + note_file.string()
                                                                      : std::string(e.what())));
        return std::nullopt;
    }
    // While the swap marker of the first live file exists, everything, the note included, is left
    // as it is.
    if (fs::exists(Swap_Marker_Name(live_files.front()), ec)) {
        platform::log::write(Area, "kept the support download's copies in " + temp_folder.string() +
                                       ": the swap of the received files is not finished");
        return std::nullopt;
    }
    std::vector<fs::path> removed;
    std::optional<std::string> told;
    const std::optional<Note> note = read_note(note_file);
    // An unreadable note cannot tell this download's copies from earlier ones, so every copy is
    // kept and the returned text names them.
    if (!note) {
        std::vector<std::string> kept;
        for (const fs::path& live : live_files)
            if (fs::exists(temp_folder / live.filename(), ec)) kept.push_back(live.filename().string());
        platform::log::write(
            Area, "the support download's note cannot be read; its copies in " + temp_folder.string() + " are kept");
        if (!kept.empty()) told = kept_copies_text(temp_folder, kept);
    } else if (!note->received.empty() && live_files_are(note->received, live_files)) {
        platform::log::write(Area, "kept the support download's copies in " + temp_folder.string() +
                                       ": its received files took the live files' place");
    } else {
        // A change to the live files by something else is only logged; the copies are still judged
        // by the note.
        if (!live_files_are(note->live, live_files))
            platform::log::write(Area, "the live files changed since the support download began, not by it");
        remove_copies_of(*note, temp_folder, removed);
    }
    // Every case that reaches this point removes the note, so the next start does not judge the
    // copies again.
    Remove_Leftover(note_file, removed, Area);
    return told;
}

}  // namespace orvane
