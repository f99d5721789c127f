#include "app/core/program/leftover_files.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/backup_room_claim.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/relay_request_file.h"
#include "platform/clock/clock.h"
#include "platform/db/file_lock.h"
#include "platform/gdi/pdf_work_files.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;
namespace lock = platform::lock;

namespace {

constexpr const char* Area = "leftovers";

// What SQLite puts after a database file's name for the file's journal.
constexpr std::string_view Journal_Suffix = "-journal";

void note(const std::string& text) { platform::log::write(Area, text); }

bool all_of_chars(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

// SQLite names a super-journal "<file>-mj", six hex digits, "9" and two more.
bool is_super_journal_of(const std::string& name, const std::string& file) {
    const std::string head = file + "-mj";
    if (name.size() != head.size() + 9 || name.compare(0, head.size(), head) != 0) return false;
    return all_of_chars(name.substr(head.size()), "0123456789ABCDEF");
}

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The journals that may still need a super-journal: those it lists (the
// names are kept with NULs between them) and every journal beside it.
std::vector<fs::path> journals_for(const fs::path& super_journal) {
    std::vector<fs::path> journals;
    const std::string listed = bytes_of(super_journal);
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t end = std::min(listed.find('\0', at), listed.size());
        if (end > at) journals.emplace_back(listed.substr(at, end - at));
        at = end + 1;
    }
    std::error_code ec;
    for (fs::directory_iterator it(super_journal.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > Journal_Suffix.size() && name.ends_with(Journal_Suffix)) journals.push_back(it->path());
    }
    return journals;
}

// Whether a journal still names the super-journal: SQLite then needs both
// to finish or undo the transaction they belong to.
bool still_needed(const fs::path& super_journal) {
    const std::string name = super_journal.filename().string();
    for (const fs::path& journal : journals_for(super_journal)) {
        std::error_code ec;
        if (!fs::is_regular_file(journal, ec)) continue;
        if (bytes_of(journal).find(name) != std::string::npos) return true;
    }
    return false;
}

void remove_one(const fs::path& file, std::vector<fs::path>& removed) {
    std::error_code ec;
    if (fs::remove(file, ec)) {
        note("removed " + file.string());
        removed.push_back(file);
    } else if (ec) {
        note("cannot remove " + file.string() + ": " + ec.message());
    }
}

void remove_for_database(const fs::path& database, std::vector<fs::path>& removed) {
    std::error_code ec;
    if (!fs::is_regular_file(database, ec)) return;
    // Held against every other user while we look: nobody is compacting the
    // file or in the middle of a transaction on it.
    db::FileLock mark;
    if (mark.acquire(database, db::FileLock::Kind::Exclusive) != db::FileLock::Result::Held) {
        note(database.string() + " is in use by another program: its leftovers stay");
        return;
    }
    const std::string file = database.filename().string();
    for (fs::directory_iterator it(database.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == file + "-compact" || name == file + "-compact-journal") {
            remove_one(it->path(), removed);
        } else if (is_super_journal_of(name, file)) {
            if (still_needed(it->path()))
                note("kept " + it->path().string() + ": a journal still names it");
            else
                remove_one(it->path(), removed);
        }
    }
}

// The tag of a copy older versions made without holding it: a process tag
// (platform/lock/process_tag.h), or a bare process id.
bool is_unheld_tag(const std::string& text) {
    return !text.empty() && text.size() <= 80 && std::isdigit(static_cast<unsigned char>(text[0])) &&
           all_of_chars(text, "0123456789abcdef-");
}

bool is_tag(const std::string& text) { return is_unheld_tag(text) || lock::is_held_copy_tag(text); }

// "<file>.copying<tag>" of one of the program's files, or the journal SQLite
// writes beside such a copy ("-journal" after it): the tag.
std::optional<std::string> copying_tag(const std::string& name, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::string head = file + ".copying";
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        std::string tag = name.substr(head.size());
        if (tag.ends_with(Journal_Suffix)) tag.resize(tag.size() - Journal_Suffix.size());
        if (is_tag(tag)) return tag;
    }
    return std::nullopt;
}

// A copy its writer holds from its making to its renaming goes once nobody
// holds it, whichever computer made it: its tag is not looked at.
void remove_unheld_copy(const fs::path& copy, std::vector<fs::path>& removed) {
    std::error_code error;
    switch (lock::remove_unless_held(copy, error)) {
    case lock::Unheld_Removal::Removed:
        note("removed " + copy.string());
        removed.push_back(copy);
        break;
    case lock::Unheld_Removal::Held: note("kept " + copy.string() + ": its writer holds it"); break;
    case lock::Unheld_Removal::Failed: note("cannot remove " + copy.string() + ": " + error.message()); break;
    case lock::Unheld_Removal::Absent: break;
    }
}

// A copy of an older version, which did not hold its copies, goes once the
// process of its tag has ended, or, made in another boot, once it is old;
// one this machine cannot judge (another computer's, another process
// namespace's, a bare id) stays.
void remove_unless_running(const fs::path& copy, const std::string& tag, std::vector<fs::path>& removed) {
    if (lock::is_held_copy_tag(tag)) {
        remove_unheld_copy(copy, removed);
        return;
    }
    switch (lock::tagged_process(tag)) {
    case lock::Tagged_Process::Ended: remove_one(copy, removed); break;
    case lock::Tagged_Process::Other_Boot:
        if (Written_Long_Ago(copy))
            remove_one(copy, removed);
        else
            note("kept " + copy.string() +
                 ": made in another boot, perhaps by a computer cloned from this one, and written within a day");
        break;
    case lock::Tagged_Process::Running: note("kept " + copy.string() + ": its process is running"); break;
    case lock::Tagged_Process::Unknown:
        note("kept " + copy.string() + ": made by another computer or process namespace, or by an older version");
        break;
    }
}

// The journal SQLite writes beside a held copy is not held itself: it
// belongs to its copy, and goes only when nobody holds the copy (which then
// goes with it).
void remove_held_copys_journal(const fs::path& journal, std::vector<fs::path>& removed) {
    const std::string name = journal.filename().string();
    fs::path copy = journal;
    copy.replace_filename(name.substr(0, name.size() - Journal_Suffix.size()));
    std::error_code error;
    const lock::Unheld_Removal copy_removal = lock::remove_unless_held(copy, error);
    if (copy_removal == lock::Unheld_Removal::Removed) {
        note("removed " + copy.string());
        removed.push_back(copy);
    }
    if (copy_removal == lock::Unheld_Removal::Held)
        note("kept " + journal.string() + ": the writer of its copy holds it");
    else if (copy_removal == lock::Unheld_Removal::Failed)
        note("kept " + journal.string() + ": cannot look at its copy: " + error.message());
    else
        remove_one(journal, removed);
}

void remove_copies(const fs::path& folder, const std::vector<std::string>& files, std::vector<fs::path>& removed) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::string> tag = copying_tag(name, files);
        if (!tag) continue;
        if (lock::is_held_copy_tag(*tag) && name.ends_with(Journal_Suffix))
            remove_held_copys_journal(it->path(), removed);
        else
            remove_unless_running(it->path(), *tag, removed);
    }
}

// ".<file>.new<tag>": the hidden full-size copy a file is written to before
// it is renamed over the file it replaces (an installed database, program
// or form, a compacted database), for any file name; and the journal
// SQLite writes beside a held one while it fills it ("-journal" after it).
struct Hidden_Copy {
    std::string target;  // the file it replaces
    std::string tag;
    bool journal = false;
};

std::optional<Hidden_Copy> hidden_copy(const std::string& name) {
    const std::size_t at = name.rfind(".new");
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return std::nullopt;
    std::string tag = name.substr(at + 4);
    const bool journal =
        tag.ends_with(Journal_Suffix) && lock::is_held_copy_tag(tag.substr(0, tag.size() - Journal_Suffix.size()));
    if (journal) tag.resize(tag.size() - Journal_Suffix.size());
    if (!is_tag(tag)) return std::nullopt;
    return Hidden_Copy{name.substr(1, at - 1), tag, journal};
}

// A database is put in place only by a program holding its in-use mark
// exclusively: while this start holds that mark nobody is writing the copy,
// whoever made it; while another holds the mark the copy may be its work in
// progress. A file without a mark (a program, a form) is judged by the tag.
void remove_hidden_copy(const fs::path& copy, const Hidden_Copy& hidden, std::vector<fs::path>& removed) {
    if (hidden.journal) {
        remove_held_copys_journal(copy, removed);
        return;
    }
    if (lock::is_held_copy_tag(hidden.tag)) {
        remove_unheld_copy(copy, removed);
        return;
    }
    const fs::path target = copy.parent_path() / hidden.target;
    db::FileLock mark;
    switch (mark.acquire(target, db::FileLock::Kind::Exclusive, std::chrono::milliseconds(0), false)) {
    case db::FileLock::Result::Held: remove_one(copy, removed); break;
    case db::FileLock::Result::Busy: note("kept " + copy.string() + ": " + target.string() + " is in use"); break;
    case db::FileLock::Result::Unavailable: remove_unless_running(copy, hidden.tag, removed); break;
    }
}

// The hidden copies of the folders of the database files and of the copy
// folders that no running program is writing.
void remove_hidden_copies(const Leftover_Places& places, std::vector<fs::path>& removed) {
    std::vector<fs::path> folders = places.copy_folders;
    for (const fs::path& database : places.database_files) folders.push_back(database.parent_path());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::optional<Hidden_Copy> hidden = hidden_copy(it->path().filename().string());
            if (hidden && it->is_regular_file(ec)) remove_hidden_copy(it->path(), *hidden, removed);
        }
    }
}

// Seconds of a local date and time as the calendar counts them.
std::chrono::sys_seconds counted(const platform::clock::DateTime& t) {
    return std::chrono::sys_days(t.date()) + std::chrono::hours(t.hour) + std::chrono::minutes(t.minute) +
           std::chrono::seconds(t.second);
}

}  // namespace

bool Written_Long_Ago(const fs::path& copy) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(copy, ec);
    if (ec) return false;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written)));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return false;
    const platform::clock::DateTime when{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                         local.tm_hour,        local.tm_min,     local.tm_sec};
    return counted(platform::clock::now()) - counted(when) >= std::chrono::days(1);
}

std::vector<fs::path> Leftover_Files_Remove(const Leftover_Places& places) {
    std::vector<fs::path> removed;
    std::vector<std::string> names;
    for (const fs::path& database : places.database_files) {
        names.push_back(database.filename().string());
        remove_for_database(database, removed);
    }
    for (const fs::path& folder : places.copy_folders) remove_copies(folder, names, removed);
    remove_hidden_copies(places, removed);
    return removed;
}

void Leftover_Files_Remove() {
    if (!Jftd_Folder.empty()) Relay_Request_Leftover_Remove(Jftd_Folder);
    // The print preview's jobs write their work files there (the viewer is
    // given no work folder of its own).
    platform::gdi::RemoveEndedWorkFolders({});
    // First the unfinished backups, with what is in them, and the room
    // killed exits claimed for theirs.
    Backup_Folders_Tidy();
    if (!Db_Folder.empty()) Backup_Room_Claims_Tidy(fs::path(Db_Folder) / "Backup");
    Leftover_Places places;
    for (const std::string* file : {&Data_Mdb_Path, &OldData_Mdb_Path, &Jftd_Mdb_Path, &Temp_Mdb_Path, &Zip_Mdb_Path})
        if (!file->empty()) places.database_files.emplace_back(*file);
    const fs::path backups = fs::path(Db_Folder) / "Backup";
    std::error_code ec;
    for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec) && Is_Backup_Folder_Name(it->path().filename().string()))
            places.copy_folders.push_back(it->path());
    if (!Temp_Folder.empty()) places.copy_folders.emplace_back(Temp_Folder);
    // Where the live update and the updater shell put programs and forms in place.
    for (const std::string& folder : {Program_Folder(), Format_Folder})
        if (!folder.empty()) places.copy_folders.emplace_back(folder);
    Leftover_Files_Remove(places);
}

}  // namespace orvane
