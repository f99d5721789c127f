#pragma once
// The shop's database files held against every other user while a support
// transfer reads or replaces them: the data layer's in-use mark of each
// file, taken exclusively, so that no screen of this program and no other
// program has them open meanwhile (a connection opened elsewhere waits, and
// gives up, until the hold is released).
//
// The program's own open connections must be closed first
// (Close_Databases): they hold the mark too.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/file_lock.h"

namespace orvane {

class Database_Hold {
public:
    // Takes the mark of every file, waiting up to `wait` in all for users to
    // let go. False, with nothing held and the reason in failure(), when a
    // file stays in use or its mark cannot be taken at all.
    bool take(const std::vector<std::filesystem::path>& files, std::chrono::milliseconds wait);
    void release() noexcept;
    bool held() const { return !marks_.empty(); }

    // Whether the last take failed because a file was in use (rather than
    // because its mark could not be made).
    bool in_use() const { return in_use_; }
    const std::string& failure() const { return failure_; }

private:
    std::vector<platform::db::FileLock> marks_;
    bool in_use_ = false;
    std::string failure_;
};

// How long a transfer waits for the databases to be let go.
inline constexpr std::chrono::milliseconds Database_Hold_Wait{std::chrono::seconds(5)};

}  // namespace orvane
