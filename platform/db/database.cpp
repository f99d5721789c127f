#include "platform/db/database.h"

#include <sqlite3.h>
#include <climits>
#include <cstring>

#include "platform/db/busy_wait.h"
#include "platform/db/identifier.h"
#include "platform/db/busy_file.h"
#include "platform/db/statement_cache.h"
#include "platform/db/writer_turn.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

struct Database::Cache : StatementCache {};

namespace {

int open_flags(OpenMode mode) {
    // One connection per thread (see database.h), so SQLite's per-connection
    // mutex would only cost time.
    const int common = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly: return common | SQLITE_OPEN_READONLY;
    case OpenMode::Create: return common | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case OpenMode::ReadWrite: break;
    }
    return common | SQLITE_OPEN_READWRITE;
}

// Marks `file` as in use, waiting a while for a compaction to finish. A file
// system without flock (or a read-only folder with no mark yet) leaves the
// file unmarked rather than unreadable; compaction then refuses, because it
// cannot take its own lock either.
FileLock mark_in_use(const fs::path& file) {
    FileLock lock;
    switch (lock.acquire(file, FileLock::Kind::Shared, std::chrono::milliseconds(Database::busy_timeout_ms))) {
    case FileLock::Result::Held: break;
    case FileLock::Result::Busy:
        throw DbError("database file is locked (a compaction is running)", file, {}, SQLITE_BUSY);
    case FileLock::Result::Unavailable:
        platform::log::write("db", "the in-use mark of " + file.string() +
                                       " cannot be set, the file is used unmarked: " + std::strerror(lock.error()));
        break;
    }
    return lock;
}

}  // namespace

void Database::require_existing_file(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) throw DbError("database file not found", file, {}, SQLITE_CANTOPEN);
    if (!fs::is_regular_file(status))
        throw DbError("not a database file (not a regular file)", file, {}, SQLITE_NOTADB);
}

Database::Database(const fs::path& file, OpenMode mode) : Database(file, mode, Marking::InUse) {}

Database::Database(const fs::path& file, OpenMode mode, Marking marking, Waiting wait_mode)
    : file_(file), wait_mode_(wait_mode), cache_(std::make_unique<Cache>()) {
    if (mode != OpenMode::Create) require_existing_file(file_);
    if (marking == Marking::InUse) lock_ = mark_in_use(file_);
    try {
        open(mode);
    } catch (...) {
        close();
        throw;
    }
}

void Database::open(OpenMode mode) {
    // An absolute path never reads as a "file:" URI, which this SQLite accepts.
    const fs::path path = fs::absolute(file_);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, open_flags(mode), nullptr);
    if (rc != SQLITE_OK) fail("cannot open database file", {}, rc);
    set_busy_handler();
    // Opening is lazy: only a real read shows a file that is not a database
    // or one that another process keeps locked.
    const int check =
        sqlite3_exec(db_, "PRAGMA foreign_keys = OFF; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) fail("cannot read database file", {}, check);
}

// The busy handler is told its Database: after a move, the new one.
void Database::set_busy_handler() noexcept {
    if (db_)
        sqlite3_busy_handler(db_, wait_mode_ == Waiting::Eager ? detail::eager_busy_handler : detail::busy_handler,
                             this);
}

Database::Database(Database&& other) noexcept
    : file_(std::move(other.file_)),
      db_(other.db_),
      wait_mode_(other.wait_mode_),
      lock_(std::move(other.lock_)),
      attached_(std::move(other.attached_)),
      cache_(std::move(other.cache_)) {
    other.db_ = nullptr;
    set_busy_handler();
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::move(other.file_);
        db_ = other.db_;
        other.db_ = nullptr;
        wait_mode_ = other.wait_mode_;
        lock_ = std::move(other.lock_);
        attached_ = std::move(other.attached_);
        cache_ = std::move(other.cache_);
        set_busy_handler();
    }
    return *this;
}

Database::~Database() { close(); }

void Database::close() noexcept {
    detail::writer_done(*this);
    if (cache_) cache_->clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Marks go last: the file stays "in use" until SQLite has let go of it.
    attached_.clear();
    lock_.release();
}

void Database::fail(std::string_view what, std::string_view sql, int code) const {
    std::string message(what);
    if (db_)
        message += std::string(": ") + sqlite3_errmsg(db_);
    else if (code != 0)
        message += std::string(": ") + sqlite3_errstr(code);
    // A lock met on an attached file is that file's, not this one's.
    const fs::path file = (code & 0xff) == SQLITE_BUSY ? detail::busy_file_of(*this) : file_;
    throw DbError(std::move(message), file, std::string(sql), code & 0xff);
}

sqlite3_stmt* Database::prepare(std::string_view sql) {
    if (!db_) throw DbError("database is closed", file_, std::string(sql));
    if (sqlite3_stmt* cached = cache_->take(sql)) return cached;
    if (sql.size() > static_cast<std::size_t>(INT_MAX))
        throw DbError("statement too long", file_, std::string(sql.substr(0, 200)));

    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) fail("cannot prepare statement", sql, rc);
    if (!stmt) throw DbError("empty statement", file_, std::string(sql));

    // Anything after the first statement would be ignored without a word;
    // several statements belong in execute_script.
    const char* end = sql.data() + sql.size();
    sqlite3_stmt* extra = nullptr;
    const int tail_rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &extra, nullptr);
    if (tail_rc != SQLITE_OK || extra) {
        sqlite3_finalize(extra);
        sqlite3_finalize(stmt);
        throw DbError("more than one statement in one call (use execute_script)", file_, std::string(sql));
    }
    return stmt;
}

void Database::release(std::string_view sql, sqlite3_stmt* stmt) noexcept {
    // Bindings stay: every use binds all of a statement's parameters before
    // it steps (bind() insists on the full count), so a value left from the
    // last use is never read, and not clearing them keeps a loop of inserts
    // close to the raw API's speed.
    sqlite3_reset(stmt);
    try {
        if (cache_) {
            cache_->give_back(sql, stmt);
            return;
        }
    } catch (...) {  // out of memory while keeping it: just let it go (and build no message)
        platform::log::write("db", "a prepared statement could not be kept for reuse");
    }
    sqlite3_finalize(stmt);
}

void Database::bind(sqlite3_stmt* stmt, const Value* values, std::size_t count, std::string_view sql,
                    bool copy_values) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (count != static_cast<std::size_t>(expected))
        throw DbError(
            "statement takes " + std::to_string(expected) + " parameter(s), " + std::to_string(count) + " given", file_,
            std::string(sql));

    // Execution finishes before the caller's values go away; a result set is
    // stepped later, so its values are copied.
    const auto lifetime = copy_values ? SQLITE_TRANSIENT : SQLITE_STATIC;
    for (std::size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i + 1);
        const Value& v = values[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<Null>(v)) {
            rc = sqlite3_bind_null(stmt, n);
        } else if (auto* integer = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, n, *integer);
        } else if (auto* real = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, n, *real);
        } else if (auto* text = std::get_if<std::string>(&v)) {
            rc = sqlite3_bind_text64(stmt, n, text->data(), text->size(), lifetime, SQLITE_UTF8);
        } else {
            const Blob& blob = std::get<Blob>(v);
            // A null pointer would bind NULL: an empty blob stays a blob.
            rc = blob.empty() ? sqlite3_bind_zeroblob(stmt, n, 0)
                              : sqlite3_bind_blob64(stmt, n, blob.data(), blob.size(), lifetime);
        }
        if (rc != SQLITE_OK) fail("cannot bind parameter " + std::to_string(n), sql, rc);
    }
}

std::int64_t Database::run(std::string_view sql, const Value* values, std::size_t count) {
    sqlite3_stmt* stmt = prepare(sql);
    try {
        bind(stmt, values, count, sql, false);
        const std::int64_t before = sqlite3_total_changes64(db_);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        detail::writer_done(*this);
        if (rc != SQLITE_DONE) fail("statement failed", sql, rc);
        // changes() keeps the count of the last writing statement, so a
        // statement that wrote nothing reports 0 rather than a stale count.
        const std::int64_t changed = sqlite3_total_changes64(db_) != before ? sqlite3_changes64(db_) : 0;
        release(sql, stmt);
        return changed;
    } catch (...) {
        release(sql, stmt);
        throw;
    }
}

std::int64_t Database::execute(std::string_view sql, Params params) { return run(sql, params.begin(), params.size()); }

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params) {
    return run(sql, params.data(), params.size());
}

void Database::execute_script(std::string_view sql) {
    if (!db_) throw DbError("database is closed", file_, std::string(sql));
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) throw DbError("script too long", file_);
    const char* next = sql.data();
    const char* const end = sql.data() + sql.size();
    while (next < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db_, next, static_cast<int>(end - next), &stmt, &tail);
        const std::string_view text(next, static_cast<std::size_t>(tail - next));
        if (rc != SQLITE_OK) fail("cannot prepare statement", text, rc);
        next = tail;
        if (!stmt) continue;  // blank or comment only
        int step_rc;
        while ((step_rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        detail::writer_done(*this);
        if (step_rc != SQLITE_DONE) {
            try {
                fail("statement failed", sqlite3_sql(stmt), step_rc);
            } catch (...) {
                sqlite3_finalize(stmt);
                throw;
            }
        }
        sqlite3_finalize(stmt);
    }
}

Rows Database::open_rows(std::string_view sql, const Value* values, std::size_t count) {
    sqlite3_stmt* stmt = prepare(sql);
    try {
        bind(stmt, values, count, sql, true);
        return Rows(stmt, this, std::string(sql));
    } catch (...) {
        sqlite3_clear_bindings(stmt);
        release(sql, stmt);
        throw;
    }
}

Rows Database::query(std::string_view sql, Params params) { return open_rows(sql, params.begin(), params.size()); }

Rows Database::query(std::string_view sql, const std::vector<Value>& params) {
    return open_rows(sql, params.data(), params.size());
}

std::optional<Value> Database::scalar(std::string_view sql, Params params) {
    Rows rows = open_rows(sql, params.begin(), params.size());
    if (!rows.next()) return std::nullopt;
    return rows.row().value(0);
}

std::int64_t Database::last_insert_id() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

Transaction Database::begin(TxMode mode) { return Transaction(this, mode); }

bool Database::in_transaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

void Database::attach(const fs::path& file, std::string_view schema) {
    const std::string quoted = quoted_schema(schema, file);
    if (same_name(schema, "main") || same_name(schema, "temp"))
        throw DbError("schema name \"" + std::string(schema) + "\" is reserved", file);
    // ATTACH would create a missing file and the work would land in an empty
    // stray database, so only an existing file is accepted.
    require_existing_file(file);
    FileLock mark = mark_in_use(file);

    const std::string path = fs::absolute(file).string();
    try {
        execute("ATTACH DATABASE ? AS " + quoted, {path});
    } catch (const DbError& e) {
        throw DbError(e.message(), file, e.statement(), e.code());
    }
    try {
        scalar("SELECT count(*) FROM " + quoted + ".sqlite_master");
    } catch (const DbError& e) {
        try {
            execute("DETACH DATABASE " + quoted);
        } catch (const DbError& detach_error) {
            platform::log::write("db",
                                 std::string("an unreadable attached file stays attached: ") + detach_error.what());
        }
        throw DbError(e.message(), file, e.statement(), e.code());
    }
    attached_.emplace_back(std::string(schema), std::move(mark));
}

void Database::detach(std::string_view schema) {
    const std::string quoted = quoted_schema(schema, file_);
    execute("DETACH DATABASE " + quoted);
    // Statements naming the schema would fail from now on anyway; dropping
    // them releases the attached file's pages at once.
    cache_->clear();
    for (auto it = attached_.begin(); it != attached_.end(); ++it) {
        if (same_name(it->first, schema)) {
            attached_.erase(it);
            break;
        }
    }
}

std::string Database::journal_mode(std::string_view to) {
    if (!to.empty() && !is_plain_identifier(to))
        throw DbError("not a journal mode: " + std::string(to), file_, "PRAGMA journal_mode", SQLITE_MISUSE);
    const std::optional<Value> mode =
        scalar(to.empty() ? std::string("PRAGMA journal_mode") : "PRAGMA journal_mode = " + std::string(to));
    const std::string* text = mode ? std::get_if<std::string>(&*mode) : nullptr;
    return text ? *text : std::string();
}

bool Database::has_table(std::string_view table, std::string_view schema) {
    const std::string sql = "SELECT 1 FROM " + quoted_schema(schema, file_) +
                            ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE";
    return scalar(sql, {std::string(table)}).has_value();
}

bool Database::has_column(std::string_view table, std::string_view column, std::string_view schema) {
    return scalar("SELECT 1 FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE",
                  {std::string(table), std::string(schema), std::string(column)})
        .has_value();
}

bool Database::in_use(const fs::path& file) { return FileLock::is_locked(file); }

}  // namespace platform::db
