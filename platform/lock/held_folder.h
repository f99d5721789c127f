#pragma once
// A folder a process makes for its work files and holds for as long as it
// uses them: a HeldFile (held_file.h) inside it, made before anything else
// goes in and removed after everything else. The kernel lets the hold go
// when the process ends however it ends, so the next process to look can
// tell a folder a killed program left (nobody holds its mark) from one a
// running program fills, in another terminal or on another computer
// sharing the folder, and remove only the first (remove_unheld_folders).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/lock/held_file.h"

namespace platform::lock {

class HeldFolder {
public:
    // Makes a new folder "<prefix><digits>" in `base` (mode 0700) and holds
    // it. A folder that cannot be made or held is a std::system_error, and
    // nothing is left behind then.
    HeldFolder(const std::filesystem::path& base, const std::string& prefix);
    // Removes the folder and everything in it, the mark last.
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<HeldFile> mark_;
};

// The name of the mark inside a held folder.
inline constexpr const char* kHeldFolderMark = ".held";

enum class Folder_Removal {
    Removed,   // nobody held it (or it was empty and had no mark yet): removed
    Held,      // a running process holds it: left alone
    Unmarked,  // files without a mark, as versions that did not hold their folders left them: left alone
    Failed,    // it could not be looked at or removed (`error` says why)
};

struct Left_Folder {
    std::filesystem::path folder;
    Folder_Removal outcome = Folder_Removal::Failed;
    std::error_code error;
};

// Every folder in `base` whose name is one of `prefixes` and anything after
// it, looked at: one whose mark nobody holds is removed with everything in
// it (the mark held meanwhile, so a removal cut short is taken up again by
// the next), as is an empty one without a mark whose name a HeldFolder
// makes (its maker killed before it held it, or ending; a maker that finds
// its new folder gone makes another). Returns what it found, for the
// caller's log.
std::vector<Left_Folder> remove_unheld_folders(const std::filesystem::path& base,
                                               const std::vector<std::string>& prefixes);

}  // namespace platform::lock
