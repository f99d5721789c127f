/*
 * Takes the data layer's exclusive in-use mark of each listed file in turn, all under one
 * deadline, and keeps them in marks_. When one file is busy or its mark cannot be made, every mark
 * taken so far is dropped, so a hold is either whole or empty.
 */
#include "app/online/database_hold.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace fs = std::filesystem;
using platform::db::FileLock;

bool Database_Hold::take(const std::vector<fs::path>& files, std::chrono::milliseconds wait) {
    release();
    in_use_ = false;
    failure_.clear();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (const fs::path& file : files) {
        // The wait left for this file is never negative: once the deadline has passed, the
        // remaining files are tried with a zero wait.
        const auto left = std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                     deadline - std::chrono::steady_clock::now()));
        FileLock mark;
        switch (mark.acquire(file, FileLock::Kind::Exclusive, left)) {
        case FileLock::Result::Held: marks_.push_back(std::move(mark)); continue;
        case FileLock::Result::Busy:
            in_use_ = true;
            failure_ = file.string() + " は使用中です";
            break;
        case FileLock::Result::Unavailable:
            failure_ = file.string() + " の使用状況を確かめられません: " + std::strerror(mark.error());
            break;
        }
        release();
        return false;
    }
    return true;
}

void Database_Hold::release() noexcept { marks_.clear(); }

}  // namespace orvane
