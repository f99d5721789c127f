#include "platform/db/logged_copy.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/file_sync.h"
#include "platform/db/prints_as_written.h"
#include "platform/log/log.h"

namespace platform::db {

namespace {

// The failure `rc` (an extended code) of the backup from `f`: what could
// not be read is the source's, what could not be written the copy's.
[[noreturn]] void fail(const MomentFile& f, sqlite3* copy, int rc) {
    const int code = rc & 0xff;
    const std::string message =
        std::string("cannot copy the file and its write-ahead log: ") + (copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    const bool reading = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ || code == SQLITE_CORRUPT ||
                         code == SQLITE_NOTADB;
    throw DbError(message, code == SQLITE_NOMEM ? std::filesystem::path() : reading ? f.source : f.copy_place, {},
                  code);
}

// The copy's header marked as a file of the rollback journal, through the
// held descriptor, and its first page fingerprinted again.
void mark_rollback_journal(MomentFile& f) {
    std::vector<char> page(static_cast<std::size_t>(std::min<std::uintmax_t>(f.page_size, f.prints.size())));
    const char versions[2] = {Rollback_Journal_Version, Rollback_Journal_Version};
    if (page.size() < 100) throw DbError("the copy has no database header", f.copy_place, {}, SQLITE_IOERR);
    if (::pwrite(f.copy, versions, sizeof versions, Format_Versions_At) != static_cast<ssize_t>(sizeof versions))
        throw file_error("cannot write a copy", f.copy_place, {errno, std::generic_category()});
    if (::pread(f.copy, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()))
        throw file_error("cannot read a copy", f.copy_place, {errno, std::generic_category()});
    f.prints.set(0, PagePrints::of(page.data(), page.size()), page.size());
    f.header.assign(page.data(), 100);
}

// The backup of `f` into its copy, in steps of `pages`.
void back_up(MomentFile& f, int pages, const std::string& cache) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(f.copy_path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             prints_vfs_name());
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> closing(copy, &sqlite3_close_v2);
    if (rc != SQLITE_OK) fail(f, copy, rc);
    sqlite3_extended_result_codes(copy, 1);
    // Nothing to roll back in a copy nobody else reads; synced by the
    // caller, once, with the permissions set.
    const std::string settings = "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; " + cache;
    if ((rc = sqlite3_exec(copy, settings.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) fail(f, copy, rc);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", f.reader->handle_for_layer_only(), "main");
    if (!backup) fail(f, copy, sqlite3_extended_errcode(copy));
    // Each step reads within the caller's read transaction: the file as
    // the moment saw it, whoever commits meanwhile.
    while ((rc = sqlite3_backup_step(backup, pages)) == SQLITE_OK) {}
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) fail(f, copy, rc);
    if (finished != SQLITE_OK) fail(f, copy, finished);
}

}  // namespace

void copy_logged(MomentFile& f, std::size_t range, int cache_kb) {
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(cache_kb);
    f.reader->execute(cache);
    f.prints = PagePrints(f.page_size);
    PrintsAsWritten recording(f.prints);
    back_up(f, static_cast<int>(std::max<std::size_t>(1, range / f.page_size)), cache);
    if (!recording.whole()) {
        platform::log::write("db", "the copy " + f.copy_path.string() +
                                       " was not written in whole pages: its pages are fingerprinted as cached");
        prints_from_cache(f.copy_path, f.prints, f.copy_place);
    }
    mark_rollback_journal(f);
    f.size = f.prints.size();
    f.settled = true;
}

}  // namespace platform::db
