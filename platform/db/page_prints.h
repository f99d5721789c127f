#pragma once
// The fingerprint of each page of a file, taken from the bytes as they
// were written: what a copy on a disk is compared with when it is read
// back, and what tells which pages of a copy a later read of its source
// finds changed. A page's fingerprint mixes its words in four lanes side
// by side through steps that lose nothing, so any one word changed changes
// it, and two different pages share one only by a chance of one in 2^64.
// Eight bytes a page: a five-hundredth of a file of 4 KB pages.
// Internal to the data layer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::db {

class PagePrints {
public:
    explicit PagePrints(std::size_t page_size = 4096) : page_(page_size) {}

    std::size_t page_size() const { return page_; }
    // The bytes the pages cover: the file's size as written.
    std::uintmax_t size() const { return size_; }

    // The fingerprint of `count` bytes (a page, or the shorter end of a
    // file).
    static std::uint64_t of(const char* bytes, std::size_t count);

    // Page `index` (from 0) written with the fingerprint `print`, `count`
    // bytes long: the file reaches at least its end now.
    void set(std::uintmax_t index, std::uint64_t print, std::size_t count);
    // Whether page `index` is known and has the fingerprint `print`.
    bool holds(std::uintmax_t index, std::uint64_t print) const;
    // The file cut to `bytes` (or made that long).
    void resize(std::uintmax_t bytes);

    // Whether `file`, read back from its disk (past the cache where the
    // file system allows it, else with its pages dropped from the cache
    // first), holds exactly the pages fingerprinted, no more and no less.
    // A failure to read is a DbError naming `for_errors`.
    bool match_on_disk(const std::filesystem::path& file, const std::filesystem::path& for_errors) const;

private:
    std::size_t page_;
    std::uintmax_t size_ = 0;
    std::vector<std::uint64_t> prints_;
};

}  // namespace platform::db
