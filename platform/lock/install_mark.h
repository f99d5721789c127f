#pragma once
// The install mark of a folder that programs and forms are put in place in
// (the program folder, which several computers may run the program from, on
// a file server): an flock on the file ".install-lock" in the folder
// itself, held by whoever replaces files there from its first file to its
// last. Two installs or updates of one folder then follow one another, so
// the folder never holds a mixture of two versions. The mark file stays in
// the folder: removing it would race with a process that has just opened it.

#include <filesystem>

#include "platform/lock/named_lock.h"

namespace platform::lock {

class InstallMark : public NamedLock {
public:
    // The mark of `folder`, not taken yet (lock, try_lock). A
    // std::system_error when the mark file can be neither opened nor made.
    explicit InstallMark(const std::filesystem::path& folder);
};

}  // namespace platform::lock
