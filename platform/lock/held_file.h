#pragma once
// A file that a process holds for as long as it uses it: made anew,
// readable by the owner only, held with an exclusive flock(2) on the file
// itself, and removed when the work is done. The kernel lets the hold go
// when the process ends however it ends, so a later start can tell a file
// that a crashed run left behind (nobody holds it) from one that a running
// program is using, and remove only the first (remove_unless_held).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::lock {

class HeldFile {
public:
    // Makes `path` with `bytes` (mode 0600) and holds it. A file already
    // there is removed first unless another process holds it, which is a
    // std::system_error (EBUSY); so is a file that cannot be made or
    // written, and nothing is left behind then.
    HeldFile(std::filesystem::path path, std::string_view bytes);
    // The same, the file's contents written by `fill` through the held
    // descriptor, the only one that may write where the file system makes
    // the hold bind every other (SMB); an exception from it is passed on,
    // nothing left behind.
    // Where the file system makes files without a name (O_TMPFILE) the file
    // is held and filled before it takes its name, so that the name never
    // stands for a file nobody holds, nor for half a file; elsewhere it is
    // made by its name and held a moment later.
    HeldFile(std::filesystem::path path, const std::function<void(int descriptor)>& fill);
    // Removes the file, unless it was renamed over another, then lets it go.
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&&) = delete;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The held descriptor (read and write): what a file filled piece by
    // piece after it was made is written through, as `fill` is.
    int descriptor() const { return fd_; }

    // Renames the file over `target` while still holding it; the file is
    // then the target's and stays when the hold is let go. A rename that
    // fails is a std::filesystem::filesystem_error and changes nothing.
    void rename_over(const std::filesystem::path& target);

private:
    int unnamed_held(const std::filesystem::path& folder);
    void take_name();
    void make_by_name();

    std::filesystem::path path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The same hold on a file that other code has made (a library that writes
// a file by its name): remove_unless_held keeps the file, under whatever
// name it is given meanwhile, until the hold is let go. The file itself is
// left in place. Holding a file another process holds, or one that cannot
// be opened, is a std::system_error (EBUSY for the first).
class FileHold {
public:
    FileHold() = default;
    explicit FileHold(const std::filesystem::path& file);
    FileHold(FileHold&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold() { release(); }

    bool held() const { return fd_ >= 0; }
    void release() noexcept;

private:
    int fd_ = -1;
};

// Digits drawn afresh from the system's randomness for the name of a held
// file or folder, which no other process draws, one forked from this
// included: kHeldNameDigits of them, so that a name tells its kind.
inline constexpr std::size_t kHeldNameDigits = 12;
std::string held_name_digits();

enum class Unheld_Removal {
    Absent,   // there was no file
    Removed,  // nobody held it: removed
    Held,     // a running process holds it: left alone
    Failed,   // it could not be looked at or removed (`error` says why)
};

// Removes `file` unless a process holds it as a HeldFile. A file that is
// replaced meanwhile by one a process holds is left alone too.
Unheld_Removal remove_unless_held(const std::filesystem::path& file, std::error_code& error);

}  // namespace platform::lock
