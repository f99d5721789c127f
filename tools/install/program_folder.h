#pragma once
// Laying out a program folder: the program files, the working folders and the
// installation's database files.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::install {

struct InstallReport {
    std::vector<std::string> program_files_updated;
    std::vector<std::string> databases_created;
};

// The working folders every program folder has.
const std::vector<std::string>& working_folders();

// Lays out `folder`: copies every file of `program_files` (the build's
// executables and libraries) into it, copies the data tree `data_files`
// (report forms and the like) below it, creates the working folders, and
// creates each database file of DataBase/ that is missing. An existing
// database file is never touched, so running this on a shop's folder only
// updates the program. The caller holds the folder's install mark
// (platform/lock/install_mark.h), so that two installs of one folder, from
// this computer or others sharing it, follow one another.
InstallReport install_program_folder(const std::filesystem::path& folder, const std::filesystem::path& program_files,
                                     const std::filesystem::path& data_files);

}  // namespace orvane::install
