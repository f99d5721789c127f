#pragma once
// A folder of the shop's seen as a small disk of its own that fills up: a
// tmpfs mounted over it in a mount namespace that only a forked process
// sees, so the test's own process and the machine are untouched. The
// database folder made so is laid out by the installer itself
// (orvane-install), as a shop's is: the installation's database files, and
// the dated backups the exits make in its "Backup" folder on the same disk.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace program_fixture {

// What a run on a small disk came to.
struct Small_Disk_Run {
    bool namespace_allowed = true;  // false: the system allows no mount namespace (the test skips)
    std::string faults;             // what the work found wrong, or why it ended early; "" when nothing
};

// Runs `work` in a forked process that sees `folder` as a disk of its own
// with room for `bytes` (empty at first); `work` returns what it found
// wrong. `scratch` is a folder of the test's for the result.
inline Small_Disk_Run On_Small_Disk(const std::filesystem::path& folder, std::size_t bytes,
                                    const std::filesystem::path& scratch, const std::function<std::string()>& work) {
    int status = 0;
    const std::optional<std::string> faults = testsupport::forked_findings(
        scratch / "small disk faults",
        [&] {
            if (!testsupport::see_small_disk(folder, bytes)) ::_exit(testsupport::No_Namespace);
            return work();
        },
        &status);
    if (status == testsupport::No_Namespace) return {false, {}};
    return {true, faults.value_or("the run ended without a word")};
}

// The installer laying out `program_folder` with the installation's
// database files (and no program files: it runs from a folder of its own
// in `scratch`). "" when it worked, else what it said.
inline std::string Install_Program_Folder(const std::filesystem::path& program_folder,
                                          const std::filesystem::path& scratch) {
    const std::filesystem::path installer = scratch / "installer" / "bin" / "orvane-install";
    if (!std::filesystem::exists(installer)) {
        std::filesystem::create_directories(installer.parent_path());
        std::filesystem::copy_file(std::filesystem::path(ORVANE_BIN_DIR) / "orvane-install", installer);
    }
    const testsupport::ProcessResult r = testsupport::run({installer.string(), program_folder.string()});
    return r.exit_code == 0 ? std::string() : "orvane-install failed: " + r.out;
}

// `work` run where `<program_folder>/DataBase` is a disk of its own with
// room for `bytes`, laid out by the installer.
inline Small_Disk_Run On_Small_Database_Disk(const std::filesystem::path& program_folder, std::size_t bytes,
                                             const std::filesystem::path& scratch,
                                             const std::function<std::string()>& work) {
    return On_Small_Disk(program_folder / "DataBase", bytes, scratch, [&] {
        const std::string installed = Install_Program_Folder(program_folder, scratch);
        return installed.empty() ? work() : installed;
    });
}

// The room left on the disk `folder` lies on.
inline std::uintmax_t Free_Room(const std::filesystem::path& folder) {
    return std::filesystem::space(folder).available;
}

}  // namespace program_fixture
