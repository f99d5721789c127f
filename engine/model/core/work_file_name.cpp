/*
 * Creates a numbered work file whose name no other file has. The folder is prepared first. Then a
 * system-wide named lock is taken, and numbers are tried upward from the first one until a file
 * can be created new. The lock is held until the function returns.
 */
#include "engine/model/core/work_file_name.h"

#include <chrono>
#include <limits>
#include <memory>

#include "engine/model/core/file_paths.h"
#include "platform/lock/named_lock.h"

namespace fv {
namespace {

// Three minutes. A caller that cannot get the lock in this time gets kPathNoAccess and does not
// block further.
constexpr std::chrono::milliseconds kLockTimeout{180000};
// Only names that were neither taken nor created count here. Existing files are skipped without
// counting, so a folder full of numbered files is still searched.
constexpr int kMaxFailures = 30;

// The lock, or null when it could not be taken in time (or not at all).
std::unique_ptr<platform::lock::NamedLock> TakeMakeWorkLock() {
    try {
        auto lock = std::make_unique<platform::lock::NamedLock>(kMakeWorkLockName);
        if (lock->lock(kLockTimeout)) return lock;
    } catch (const std::exception&) {
        // The lock folder cannot be used: as good as a time-out.
    }
    return nullptr;
}

}  // namespace

int MakeWorkFileName(std::string& result, std::string_view directory, std::string_view prefix,
                     std::string_view extension, std::int32_t first_number, bool accept_system_entries) {
    result.clear();
    std::string folder;
    if (PrepareDirectory(folder, directory, accept_system_entries) == kPathNoDirectory) return kPathNoDirectory;

    const auto lock = TakeMakeWorkLock();
    if (!lock) return kPathNoAccess;

    int failures = 0;
    // n is 64-bit so that ++n past INT32_MAX ends the loop without overflowing; for example,
    // first_number = INT32_MAX tries exactly one name.
    for (std::int64_t n = first_number; n <= std::numeric_limits<std::int32_t>::max(); ++n) {
        std::string candidate = folder;
        candidate.append(prefix).append(std::to_string(n)).append(".").append(extension);
        const int status = GetFileAccessStatus(candidate, true);
        if (status == kPathOk || status == kPathInUse) continue;  // taken
        // A free name that could not be created (another creator got it first, or the folder
        // refused it) counts as a failure.
        if (status == kPathNotFound && CreateNewFile(candidate) == kPathOk) {
            result = candidate;
            return kPathOk;
        }
        if (++failures >= kMaxFailures) break;
    }
    return kPathNoAccess;
}

}  // namespace fv
