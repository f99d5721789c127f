/*
 * A VFS that wraps SQLite's default one and fingerprints, page by page, what is written to the
 * main database file opened read-write on a thread while a PrintsAsWritten is alive there. x_open
 * places the default VFS's file just after its own record and ties the first such file to the
 * armed record. x_write and x_truncate pass each call on and, once it succeeds, update that
 * record's PagePrints; the other methods are passed on. prints_from_cache fills prints the other
 * way, by reading a finished file back through the cache.
 */
#include "platform/db/prints_as_written.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db/database.h"

namespace platform::db {

namespace {

// The record the next file opened for writing on this thread goes to.
thread_local PrintsAsWritten::Record* armed = nullptr;

// The default VFS as found at registration; every file opens through it.
sqlite3_vfs* real_vfs = nullptr;

// A file of the VFS: SQLite's own file of the default VFS after it.
struct Printing_File {
    sqlite3_file base;
    PrintsAsWritten::Record* record;
    // Just past this struct, at Real_Offset, in the one block SQLite sized by szOsFile.
    sqlite3_file* real;
};

Printing_File& of(sqlite3_file* file) { return *reinterpret_cast<Printing_File*>(file); }
sqlite3_file* real_of(sqlite3_file* file) { return of(file).real; }

// What SQLite writes, fingerprinted page by page; a write that is not of
// whole pages leaves the prints incomplete.
void note_write(PrintsAsWritten::Record& record, const void* bytes, int amount, sqlite3_int64 offset) {
    PagePrints& prints = *record.prints;
    const auto page = static_cast<sqlite3_int64>(prints.page_size());
    // Anything but whole pages, such as 100 bytes at offset 0, cannot be fingerprinted per page
    // and marks the record not whole, which whole() reports. A write of 8192 bytes at offset 4096,
    // with 4096-byte pages, sets pages 1 and 2.
    if (amount <= 0 || offset % page != 0 || amount % page != 0) {
        record.whole = false;
        return;
    }
    const char* at = static_cast<const char*>(bytes);
    for (sqlite3_int64 done = 0; done < amount; done += page)
        prints.set(static_cast<std::uintmax_t>((offset + done) / page),
                   PagePrints::of(at + done, static_cast<std::size_t>(page)), static_cast<std::size_t>(page));
}

int x_close(sqlite3_file* f) { return real_of(f)->pMethods->xClose(real_of(f)); }
int x_read(sqlite3_file* f, void* into, int amount, sqlite3_int64 offset) {
    return real_of(f)->pMethods->xRead(real_of(f), into, amount, offset);
}
int x_write(sqlite3_file* f, const void* bytes, int amount, sqlite3_int64 offset) {
    const int rc = real_of(f)->pMethods->xWrite(real_of(f), bytes, amount, offset);
    // Noted only after the write succeeds, so a failed write leaves the prints as they were.
    if (rc == SQLITE_OK && of(f).record) note_write(*of(f).record, bytes, amount, offset);
    return rc;
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = real_of(f)->pMethods->xTruncate(real_of(f), size);
    // The prints follow the file's new size, dropping fingerprints past its end.
    if (rc == SQLITE_OK && of(f).record) of(f).record->prints->resize(static_cast<std::uintmax_t>(size));
    return rc;
}
int x_sync(sqlite3_file* f, int flags) { return real_of(f)->pMethods->xSync(real_of(f), flags); }
int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int x_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int x_check_reserved_lock(sqlite3_file* f, int* out) {
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int x_sector_size(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int x_device_characteristics(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
// Shared memory and memory maps serve write-ahead logging and mmap reads,
// which the files written here do not use: passed on where the file has them.
int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    sqlite3_file* r = real_of(f);
    // SQLITE_IOERR where the default file's methods are older than version 2 and have no shared
    // memory.
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmMap(r, region, size, extend, out) : SQLITE_IOERR;
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* r = real_of(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmLock(r, offset, n, flags) : SQLITE_IOERR;
}
void x_shm_barrier(sqlite3_file* f) {
    sqlite3_file* r = real_of(f);
    if (r->pMethods->iVersion >= 2) r->pMethods->xShmBarrier(r);
}
int x_shm_unmap(sqlite3_file* f, int remove) {
    sqlite3_file* r = real_of(f);
    return r->pMethods->iVersion >= 2 ? r->pMethods->xShmUnmap(r, remove) : SQLITE_OK;
}
int x_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* r = real_of(f);
    // A null pointer with SQLITE_OK makes SQLite read the page with xRead instead.
    if (r->pMethods->iVersion >= 3) return r->pMethods->xFetch(r, offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) {
    sqlite3_file* r = real_of(f);
    return r->pMethods->iVersion >= 3 ? r->pMethods->xUnfetch(r, offset, at) : SQLITE_OK;
}

// Version 3, so SQLite may call the shared-memory and fetch methods, each of which checks the
// default file's own version first.
const sqlite3_io_methods Printing_Methods = {
    3,
    x_close,
    x_read,
    x_write,
    x_truncate,
    x_sync,
    x_file_size,
    x_lock,
    x_unlock,
    x_check_reserved_lock,
    x_file_control,
    x_sector_size,
    x_device_characteristics,
    x_shm_map,
    x_shm_lock,
    x_shm_barrier,
    x_shm_unmap,
    x_fetch,
    x_unfetch,
};

// The default VFS's file lies after ours, aligned as any object.
constexpr std::size_t Real_Offset =
    (sizeof(Printing_File) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    Printing_File& f = of(file);
    // Left null until the default open succeeds: SQLite does not call xClose on a file whose open
    // failed with pMethods null.
    f.base.pMethods = nullptr;
    f.record = nullptr;
    f.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + Real_Offset);
    const int rc = real_vfs->xOpen(real_vfs, name, f.real, flags, out_flags);
    if (rc != SQLITE_OK || !f.real->pMethods) return rc;
    f.base.pMethods = &Printing_Methods;
    // Only the first main database opened read-write after arming gets the record; journals,
    // temporary files and later opens are not recorded.
    if (armed && !armed->opened && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        armed->opened = true;
        f.record = armed;
    }
    return rc;
}

sqlite3_vfs& printing_vfs() {
    static sqlite3_vfs vfs;
    static std::once_flag registered;
    // Registered once per process and not as the default, so a connection uses it only by naming
    // it through prints_vfs_name.
    std::call_once(registered, [] {
        real_vfs = sqlite3_vfs_find(nullptr);
        vfs = *real_vfs;
        vfs.zName = "orvane-prints";
        // Each file's block holds our record and, at Real_Offset, the default VFS's file.
        vfs.szOsFile = static_cast<int>(Real_Offset) + real_vfs->szOsFile;
        vfs.xOpen = x_open;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs;
}

}  // namespace

const char* prints_vfs_name() { return printing_vfs().zName; }

PrintsAsWritten::PrintsAsWritten(PagePrints& into) : before_(armed) {
    record_.prints = &into;
    armed = &record_;
}

PrintsAsWritten::~PrintsAsWritten() { armed = before_; }

// False when no matching file was opened under this record, or when any write to it was not of
// whole pages.
bool PrintsAsWritten::whole() const { return record_.opened && record_.whole; }

void prints_from_cache(const std::filesystem::path& file, PagePrints& prints, const std::filesystem::path& place) {
    // Emptied first, so no fingerprint from an earlier copy survives.
    prints.resize(0);
    std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) throw DbError("cannot read the copy", place, {}, SQLITE_IOERR);
    std::vector<char> page(prints.page_size());
    // A 10000-byte file with 4096-byte pages sets pages 0 and 1 whole and page 2 from 1808 bytes,
    // a size of 10000; an empty file sets nothing.
    for (std::uintmax_t index = 0;; ++index) {
        const std::size_t got = std::fread(page.data(), 1, page.size(), in.get());
        if (got > 0) prints.set(index, PagePrints::of(page.data(), got), got);
        if (got < page.size()) break;
    }
    // fread comes up short both at the end and on an error; ferror tells the two apart.
    if (std::ferror(in.get())) throw DbError("cannot read the copy", place, {}, SQLITE_IOERR);
}

}  // namespace platform::db
