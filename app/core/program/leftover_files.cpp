#include "app/core/program/leftover_files.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/relay_request_file.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Area = "leftovers";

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
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0) journals.push_back(it->path());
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

// The process id a copy's name ends with: decimal digits, as many as a pid has.
std::optional<pid_t> process_of(const std::string& digits) {
    if (!all_of_chars(digits, "0123456789") || digits.size() > 9) return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

// "<file>.copying<pid>" of one of the program's files: the process id.
std::optional<pid_t> copying_process(const std::string& name, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::string head = file + ".copying";
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        return process_of(name.substr(head.size()));
    }
    return std::nullopt;
}

bool process_running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// A copy a process writes under its own id goes once that process has ended.
void remove_unless_running(const fs::path& copy, pid_t pid, std::vector<fs::path>& removed) {
    if (process_running(pid))
        note("kept " + copy.string() + ": its process is running");
    else
        remove_one(copy, removed);
}

void remove_copies(const fs::path& folder, const std::vector<std::string>& files, std::vector<fs::path>& removed) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> pid = copying_process(it->path().filename().string(), files);
        if (pid) remove_unless_running(it->path(), *pid, removed);
    }
}

// ".<file>.new<pid>": the hidden full-size copy a file is written to before
// it is renamed over the file it replaces (an installed database, program
// or form); the process id, for any file name.
std::optional<pid_t> hidden_copy_process(const std::string& name) {
    const std::size_t at = name.rfind(".new");
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return std::nullopt;
    return process_of(name.substr(at + 4));
}

// The hidden copies of the folders of the database files and of the copy
// folders whose process has ended.
void remove_hidden_copies(const Leftover_Places& places, std::vector<fs::path>& removed) {
    std::vector<fs::path> folders = places.copy_folders;
    for (const fs::path& database : places.database_files) folders.push_back(database.parent_path());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::optional<pid_t> pid = hidden_copy_process(it->path().filename().string());
            if (pid && it->is_regular_file(ec)) remove_unless_running(it->path(), *pid, removed);
        }
    }
}

}  // namespace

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
