#include "tools/install/program_folder.h"

#include <fstream>
#include <stdexcept>

#include "app/core/schema/database_files.h"
#include "platform/lock/held_copy.h"

namespace orvane::install {
namespace fs = std::filesystem;

namespace {

bool same_contents(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::exists(b, ec) || fs::file_size(a, ec) != fs::file_size(b, ec)) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), {}, std::istreambuf_iterator<char>(fb));
}

// Copies beside the target and renames over it: a running program keeps the
// file it has mapped, and the target is never half-written. The copy's name
// is this process's alone and the copy is held until it is renamed, so an
// install on another computer sharing the folder neither writes into it nor
// takes it for a crash's leftover.
void replace_file(const fs::path& from, const fs::path& to) {
    platform::lock::replace_file(from, to, fs::status(from).permissions());
}

void copy_tree(const fs::path& from, const fs::path& to, const fs::path& root, InstallReport& report) {
    if (!fs::is_directory(from)) return;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        // The installer itself stays in the build: it belongs to no program folder.
        if (e.path().filename() == "orvane-install") continue;
        fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(target);
        } else if (e.is_regular_file() && !same_contents(e.path(), target)) {
            fs::create_directories(target.parent_path());
            replace_file(e.path(), target);
            report.program_files_updated.push_back(fs::relative(target, root).string());
        }
    }
}

void create_missing_databases(const fs::path& database_folder, InstallReport& report) {
    for (schema::DatabaseFile which : schema::kAllDatabaseFiles) {
        fs::path file = database_folder / std::string(schema::file_name(which));
        if (fs::exists(file)) continue;
        // Built under another name first so a failure never leaves a
        // half-made database where the program would find it.
        fs::path tmp = database_folder / (".creating-" + file.filename().string());
        fs::remove(tmp);
        try {
            schema::create_database_file(which, tmp);
            fs::rename(tmp, file);
        } catch (...) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw;
        }
        report.databases_created.push_back(file.filename().string());
    }
}

}  // namespace

const std::vector<std::string>& working_folders() {
    static const std::vector<std::string> folders = {"DataBase", "Folivra/Format", "Folivra/Data", "JFTD", "Temp"};
    return folders;
}

InstallReport install_program_folder(const fs::path& folder, const fs::path& program_files,
                                     const fs::path& data_files) {
    InstallReport report;
    fs::create_directories(folder);
    for (const std::string& sub : working_folders()) fs::create_directories(folder / sub);
    copy_tree(program_files, folder, folder, report);
    copy_tree(data_files, folder, folder, report);
    create_missing_databases(folder / "DataBase", report);
    return report;
}

}  // namespace orvane::install
