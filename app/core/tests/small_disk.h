#pragma once
// A folder of the shop's seen as a small disk of its own that fills up: a
// tmpfs mounted over it in a mount namespace that only a forked process
// sees, so the test's own process and the machine are untouched. Several
// folders can share one such disk, or lie on disks of their own. The
// database folder made so is laid out by the installer itself
// (orvane-install), as a shop's is: the installation's database files, and
// the dated backups the exits make in its "Backup" folder on the same disk.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Folders of the shop that lie on one small disk of their own, holding what
// they held, with `free` bytes (whole pages) left free on it.
struct Small_Disk {
    std::vector<std::filesystem::path> folders;
    std::uintmax_t free = 0;
};

// The small disks a forked process sees: room can be made on them (as a
// shop deletes files of its own) and taken (as another program writing
// there does).
class Small_Disks {
public:
    static constexpr std::uintmax_t Page = 4096;

    explicit Small_Disks(const std::filesystem::path& scratch) : scratch_(scratch) {}

    // Mounts the disks and binds each folder, with what it holds, on its
    // disk. False when the system allows no mount namespace.
    bool mount(const std::vector<Small_Disk>& disks) {
        for (std::size_t i = 0; i < disks.size(); ++i) {
            const std::filesystem::path disk = root(i);
            std::filesystem::create_directories(disk);
            std::uintmax_t held = 0;
            for (const std::filesystem::path& folder : disks[i].folders)
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                    if (entry.is_regular_file()) held += pages(entry.file_size());
            sizes_.push_back(held + pages(disks[i].free) + Page);
            if (!testsupport::see_small_disk(disk, sizes_[i])) return false;
            for (const std::filesystem::path& folder : disks[i].folders) {
                const std::filesystem::path inside = disk / folder.filename();
                std::filesystem::copy(folder, inside, std::filesystem::copy_options::recursive);
                if (::mount(inside.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
            }
            // Exactly the room asked for, whatever the copies took.
            if (!resize(i, sizes_[i] + pages(disks[i].free) - room(i))) return false;
        }
        return true;
    }

    std::uintmax_t room(std::size_t i) const { return std::filesystem::space(root(i)).available; }

    // Makes `bytes` more room on disk `i`, rounded up to whole pages.
    bool free(std::size_t i, std::uintmax_t bytes) { return resize(i, sizes_[i] + pages(bytes)); }

    // Takes all the room left on disk `i`, as another program writing a file
    // there. Whatever else writes on the disk meanwhile (a download still
    // writing what reached it before its server paused) takes some of the
    // room between the look and the claim: what is left is looked at and
    // claimed again until nothing is.
    bool fill(std::size_t i) {
        const int fd = ::open((root(i) / "another program's file").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        off_t taken = 0;
        std::uintmax_t left = room(i);
        for (int claims = 0; left > 0 && claims < 64; ++claims, left = room(i))
            if (::posix_fallocate(fd, taken, static_cast<off_t>(left)) == 0) taken += static_cast<off_t>(left);
        ::close(fd);
        return left == 0;
    }

private:
    static std::uintmax_t pages(std::uintmax_t bytes) { return (bytes + Page - 1) / Page * Page; }
    std::filesystem::path root(std::size_t i) const { return scratch_ / ("disk " + std::to_string(i)); }
    bool resize(std::size_t i, std::uintmax_t bytes) {
        const std::string size = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", root(i).c_str(), "tmpfs", MS_REMOUNT, size.c_str()) != 0) return false;
        sizes_[i] = bytes;
        return true;
    }

    std::filesystem::path scratch_;
    std::vector<std::uintmax_t> sizes_;
};

// Runs `work` in a forked process that sees the folders of each disk on a
// small disk of its own (Small_Disks); `work` returns what it found wrong.
inline Small_Disk_Run On_Small_Disks(const std::vector<Small_Disk>& disks, const std::filesystem::path& scratch,
                                     const std::function<std::string(Small_Disks&)>& work) {
    int status = 0;
    const std::optional<std::string> faults = testsupport::forked_findings(
        scratch / "small disk faults",
        [&] {
            Small_Disks seen(scratch);
            if (!seen.mount(disks)) ::_exit(testsupport::No_Namespace);
            return work(seen);
        },
        &status);
    if (status == testsupport::No_Namespace) return {false, {}};
    return {true, faults.value_or("the run ended without a word")};
}

}  // namespace program_fixture
