#pragma once
// Database files' bytes held in this process's memory. The plain copy a
// snapshot takes while it holds other processes out goes into memory, so
// that they wait only as long as the bytes take to read, never for a disk
// to take them (a disk busy with others' writes makes a writer wait its
// turn); SQLite then reads those bytes as a database of their own and
// compacts them, into memory as well, so that the room the compacted copies
// take on a disk is known to the byte before anything is written there.
// Internal to the data layer.

#include <cstdint>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_file;

namespace platform::db {

// The memory the system could give now without swapping (MemAvailable);
// 0 when it does not say.
std::uintmax_t memory_available();

// A compacted database in memory, SQLite's own: an in-memory database kept
// open for as long as this lives, its bytes read out as from a file.
class CompactedImage {
public:
    // The in-memory database `keeper` has open (its "main"); this closes it.
    explicit CompactedImage(sqlite3* keeper);
    ~CompactedImage();
    CompactedImage(const CompactedImage&) = delete;
    CompactedImage& operator=(const CompactedImage&) = delete;

    std::uintmax_t size() const { return size_; }
    // `bytes` of it from `at` into `into`; a failure is a DbError naming
    // `for_errors`.
    void read(std::uintmax_t at, char* into, std::size_t bytes, const std::filesystem::path& for_errors) const;

private:
    sqlite3* keeper_;
    sqlite3_file* file_ = nullptr;
    std::uintmax_t size_ = 0;
};

// The plain bytes of a database file.
class MemoryCopy {
public:
    // Room for `bytes`, its pages made at once (so that filling it later
    // takes no more than the copying). std::bad_alloc when there is none.
    explicit MemoryCopy(std::uintmax_t bytes);
    ~MemoryCopy();
    MemoryCopy(const MemoryCopy&) = delete;
    MemoryCopy& operator=(const MemoryCopy&) = delete;

    // Holds `bytes` from now on: grown when the file has grown since the
    // room was made; what it held stays.
    void resize(std::uintmax_t bytes);
    char* data() { return data_; }
    std::uintmax_t size() const { return size_; }

    // The bytes, read as a database, compacted (VACUUM INTO) in memory; they
    // are let go once compacted. A failure is a DbError naming
    // `for_errors`, the file the bytes were read from.
    std::unique_ptr<CompactedImage> compacted(const std::filesystem::path& for_errors);

private:
    char* data_ = nullptr;
    std::uintmax_t size_ = 0;
    std::uintmax_t mapped_ = 0;
};

}  // namespace platform::db
