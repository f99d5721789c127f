/*
 * Holds a database file's plain bytes in a private anonymous mapping, grown with mremap when the
 * file has grown, then has SQLite compact them with VACUUM INTO into a named in-memory database. A
 * CompactedImage keeps that database open and reads its bytes through SQLite's file methods. In
 * compacted(), the keeper connection is opened first, then a second connection reads the mapped
 * bytes read-only and runs the vacuum. Only after that connection closes is the mapping released.
 */
#include "platform/db/memory_copy.h"

#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "platform/db/database.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

char* mapped_memory(std::uintmax_t bytes) {
    // MAP_POPULATE makes every page now, so filling the memory later costs only the copying; a
    // failed mapping becomes std::bad_alloc.
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(memory);
}

// A name for an in-memory database no other of this process has: SQLite's
// in-memory databases of a name are shared by the whole process.
std::string image_name() {
    static std::atomic<unsigned long> made{0};
    // The process id and a counter that only rises make each call's name differ from every earlier
    // one in this process.
    return "file:/orvane-compacted-" + std::to_string(::getpid()) + "-" + std::to_string(made++) + "?vfs=memdb";
}

// SQLite's failure on `db` (or its code alone) as a DbError naming
// `for_errors`; the connection is closed.
[[noreturn]] void fail(sqlite3* db, const char* what, int rc, const fs::path& for_errors) {
    // The message is taken before the connection is closed, since sqlite3_errmsg belongs to it; rc
    // & 0xff keeps the primary code of an extended one.
    const std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    throw DbError(message, for_errors, "VACUUM INTO", rc & 0xff);
}

}  // namespace

std::uintmax_t memory_available() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uintmax_t kilobytes = 0;
        // MemAvailable is given in kB: 2048 gives 2097152 bytes.
        if (fields >> name >> kilobytes && name == "MemAvailable:") return kilobytes * 1024;
    }
    return 0;
}

CompactedImage::CompactedImage(sqlite3* keeper) : keeper_(keeper) {
    sqlite3_int64 size = 0;
    // Any failure here leaves file_ null and size 0; read() then throws, and compacted() rejects
    // the image by its zero size.
    if (sqlite3_file_control(keeper_, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK || !file_ ||
        !file_->pMethods || file_->pMethods->xFileSize(file_, &size) != SQLITE_OK) {
        file_ = nullptr;
        size = 0;
    }
    size_ = static_cast<std::uintmax_t>(size);
}

CompactedImage::~CompactedImage() { sqlite3_close_v2(keeper_); }

void CompactedImage::read(std::uintmax_t at, char* into, std::size_t bytes, const fs::path& for_errors) const {
    const int rc = file_ ? file_->pMethods->xRead(file_, into, static_cast<int>(bytes), static_cast<sqlite3_int64>(at))
                         : SQLITE_IOERR;
    if (rc != SQLITE_OK) throw DbError("cannot read the compacted copy in memory", for_errors, {}, rc & 0xff);
}

// A request of zero maps one byte, because mmap refuses a length of zero; size_ stays 0 until
// resize().
MemoryCopy::MemoryCopy(std::uintmax_t bytes) : mapped_(bytes > 0 ? bytes : 1) { data_ = mapped_memory(mapped_); }

MemoryCopy::~MemoryCopy() {
    if (data_) ::munmap(data_, mapped_);
}

void MemoryCopy::resize(std::uintmax_t bytes) {
    // The mapping only grows; a smaller size lowers size_ alone. MREMAP_MAYMOVE may move the
    // bytes, so any pointer from data() taken earlier is no longer valid.
    if (bytes > mapped_) {
        void* moved = ::mremap(data_, mapped_, bytes, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<char*>(moved);
        mapped_ = bytes;
    }
    size_ = bytes;
}

std::unique_ptr<CompactedImage> MemoryCopy::compacted(const fs::path& for_errors) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const std::string name = image_name();
    // Opened first and kept open until its bytes are copied out: the
    // compacted database lives while a connection has it.
    sqlite3* keeper = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &keeper, flags, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(keeper, "SELECT 1", nullptr, nullptr, nullptr);
    // SQLite lets an in-memory database grow to a gigabyte unless told.
    sqlite3_int64 limit = static_cast<sqlite3_int64>(size_ * 2 + (64 << 20));
    if (rc == SQLITE_OK) rc = sqlite3_file_control(keeper, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
    if (rc != SQLITE_OK) fail(keeper, "cannot make room for the compacted copy in memory", rc, for_errors);

    sqlite3* plain = nullptr;
    rc = sqlite3_open_v2(":memory:", &plain, flags, nullptr);
    // The bytes stay this object's: SQLite only reads them.
    if (rc == SQLITE_OK)
        rc = sqlite3_deserialize(plain, "main", reinterpret_cast<unsigned char*>(data_),
                                 static_cast<sqlite3_int64>(size_), static_cast<sqlite3_int64>(size_),
                                 SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* vacuum = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(plain, "VACUUM INTO ?", -1, &vacuum, nullptr);
    // The in-memory name is bound as a parameter; SQLITE_TRANSIENT makes SQLite copy it.
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(vacuum, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(vacuum) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(plain);
    // keeper is closed here; plain is closed inside fail().
    if (rc != SQLITE_OK) {
        sqlite3_finalize(vacuum);
        sqlite3_close_v2(keeper);
        fail(plain, "cannot compact the copy", rc, for_errors);
    }
    sqlite3_finalize(vacuum);
    // plain reads the mapped bytes, so it is closed before they are unmapped; data_ is then nulled
    // so the destructor does not unmap them a second time.
    sqlite3_close_v2(plain);
    ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = mapped_ = 0;
    // The image owns keeper from here on, so the throw below closes it as the image is destroyed.
    auto image = std::make_unique<CompactedImage>(keeper);
    if (image->size() == 0) throw DbError("cannot read the compacted copy in memory", for_errors, {}, SQLITE_IOERR);
    return image;
}

}  // namespace platform::db
