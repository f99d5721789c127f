/*
 * Reads the statement's current result row column by column, converting SQLite values to integers,
 * reals, text or a Value, and throwing a DbError that names the database file (and usually the
 * statement's SQL) for a missing row, an unknown column or a value that cannot be converted. Rows
 * owns a prepared statement together with the SQL it is keyed by. next() steps the statement and
 * points row_ at it only while a row is current. The statement goes back to the Database through
 * release() once stepping ends, fails or the Rows is destroyed, and the iterator is null once
 * next() returns false.
 */
#include <sqlite3.h>
#include <charconv>
#include <cmath>

#include "platform/db/database.h"
#include "platform/db/identifier.h"
#include "platform/db/writer_turn.h"

namespace platform::db {

namespace {

// Gives "" for a null statement or SQL that SQLite cannot give, so error messages can always
// append it.
std::string statement_of(sqlite3_stmt* stmt) {
    const char* sql = stmt ? sqlite3_sql(stmt) : nullptr;
    return sql ? sql : "";
}

// The length comes from sqlite3_column_bytes, called after sqlite3_column_text, so text containing
// NUL bytes keeps all of its bytes.
std::string_view text_of(sqlite3_stmt* stmt, int index) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    return data ? std::string_view(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, index))) : "";
}

// The largest doubles that still convert to int64 exactly.
constexpr double min_int64_double = -9223372036854775808.0;
// 2^63 is an exact double but one past INT64_MAX, so this bound is exclusive, while -2^63 fits and
// that bound is inclusive.
constexpr double max_int64_double_exclusive = 9223372036854775808.0;

}  // namespace

// --- Row -------------------------------------------------------------------

int Row::index_of(std::string_view column) const {
    // A duplicate column name resolves to the first column with that name.
    if (!stmt_) throw DbError("no current row to read column \"" + std::string(column) + "\"", db_->file());
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt_, i);
        if (name && same_name(name, column)) return i;
    }
    throw DbError("no column \"" + std::string(column) + "\" in the result", db_->file(), statement_of(stmt_));
}

int Row::checked_index(int index) const {
    if (!stmt_) throw DbError("no current row to read column " + std::to_string(index), db_->file());
    // Negative or too-large indexes throw here rather than reaching sqlite3_column_*.
    if (index < 0 || index >= sqlite3_column_count(stmt_))
        throw DbError("no column " + std::to_string(index) + " in the result", db_->file(), statement_of(stmt_));
    return index;
}

bool Row::has_column(std::string_view column) const {
    // Unlike index_of, a missing row or column is an answer here, not an error.
    if (!stmt_) return false;
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt_, i);
        if (name && same_name(name, column)) return true;
    }
    return false;
}

int Row::column_count() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Row::column_name(int index) const {
    const char* name = sqlite3_column_name(stmt_, checked_index(index));
    return name ? name : "";
}

bool Row::is_null(std::string_view column) const { return sqlite3_column_type(stmt_, index_of(column)) == SQLITE_NULL; }

std::int64_t Row::integer(std::string_view column) const {
    const int i = index_of(column);
    const auto refuse = [&](const std::string& what) -> std::int64_t {
        throw DbError("column \"" + std::string(column) + "\" holds " + what + ", not an integer", db_->file(),
                      statement_of(stmt_));
    };
    switch (sqlite3_column_type(stmt_, i)) {
    // NULL reads as 0; opt_integer is the way to tell NULL apart from a stored 0.
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt_, i);
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt_, i);
        // For example, 3.0 gives 3, while 3.5, 1e19 (at least 2^63) and NaN (trunc(NaN) != NaN)
        // are refused.
        if (std::trunc(d) == d && d >= min_int64_double && d < max_int64_double_exclusive)
            return static_cast<std::int64_t>(d);
        return refuse("the real number " + text(column));
    }
    case SQLITE_TEXT: {
        const std::string_view t = text_of(stmt_, i);
        std::int64_t result = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), result);
        // The whole text must parse: "12abc" fails the end check, and "+5" or " 5" fail because
        // from_chars takes only a leading minus sign.
        if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return result;
        return refuse("the text \"" + std::string(t) + "\"");
    }
    default: return refuse("a blob");
    }
}

double Row::real(std::string_view column) const {
    const int i = index_of(column);
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
    case SQLITE_TEXT: {
        const std::string_view t = text_of(stmt_, i);
        double result = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), result);
        // As with integer, a partial parse such as "1.5x" or a leading space is refused.
        if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return result;
        throw DbError("column \"" + std::string(column) + "\" holds the text \"" + std::string(t) + "\", not a number",
                      db_->file(), statement_of(stmt_));
    }
    default:
        throw DbError("column \"" + std::string(column) + "\" holds a blob, not a number", db_->file(),
                      statement_of(stmt_));
    }
}

std::string Row::text(std::string_view column) const {
    const int i = index_of(column);
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT: {
        // Formatted here rather than by sqlite3_column_text, which would
        // change the stored type of the value for later reads; same format.
        char buffer[64];
        sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", sqlite3_column_double(stmt_, i));
        return buffer;
    }
    case SQLITE_TEXT: return std::string(text_of(stmt_, i));
    default: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        // A blob comes back as its raw bytes; a null pointer, as for an empty blob, gives "".
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
    }
    }
}

std::optional<std::int64_t> Row::opt_integer(std::string_view column) const {
    // The column is looked up twice, once by is_null and once by integer.
    if (is_null(column)) return std::nullopt;
    return integer(column);
}

std::optional<std::string> Row::opt_text(std::string_view column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

Value Row::value(std::string_view column) const { return value(index_of(column)); }

Value Row::value(int index) const {
    const int i = checked_index(index);
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Null{};
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt_, i);
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
    case SQLITE_TEXT: return std::string(text_of(stmt_, i));
    default: {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, i));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
        // An empty blob can give a null pointer, which yields an empty Blob.
        return data ? Blob(data, data + size) : Blob();
    }
    }
}

// --- Rows ------------------------------------------------------------------

Rows::Rows(sqlite3_stmt* stmt, Database* db, std::string sql)
    : stmt_(stmt), db_(db), sql_(std::move(sql)), row_(nullptr, db) {}

Rows::Rows(Rows&& other) noexcept
    : stmt_(other.stmt_),
      db_(other.db_),
      sql_(std::move(other.sql_)),
      row_(other.row_),
      started_(other.started_),
      done_(other.done_) {
    // Leaving other with a null statement and done_ set means its destructor releases nothing and
    // its next() returns false, so the statement is released exactly once.
    other.stmt_ = nullptr;
    other.row_.stmt_ = nullptr;
    other.done_ = true;
}

Rows::~Rows() { finish(); }

void Rows::finish() noexcept {
    row_.stmt_ = nullptr;
    done_ = true;
    if (stmt_) {
        sqlite3_clear_bindings(stmt_);  // frees the copied values at once
        // The statement goes back to the Database under its SQL text. After this the Rows holds no
        // statement, and calling finish again does nothing.
        db_->release(sql_, stmt_);
        stmt_ = nullptr;
    }
}

bool Rows::next() {
    if (done_) return false;
    started_ = true;
    // The row is cleared before stepping, so if the step throws, no row is left current.
    row_.stmt_ = nullptr;
    const int rc = sqlite3_step(stmt_);
    // Called after every step, whatever its result, before that result is looked at.
    detail::writer_done(*db_);
    if (rc == SQLITE_ROW) {
        row_.stmt_ = stmt_;
        return true;
    }
    if (rc == SQLITE_DONE) {
        // Handing the statement back at once ends its read of the file.
        finish();
        return false;
    }
    try {
        // fail is expected to throw; the catch releases the statement first so a failed query does
        // not keep it.
        db_->fail("statement failed", sql_, rc);
    } catch (...) {
        finish();
        throw;
    }
}

Rows::iterator Rows::begin() {
    // Steps only the first time, so calling begin again does not skip a row; it returns the
    // current row, or end once the rows are done.
    if (!started_) next();
    return iterator(row_.stmt_ ? this : nullptr);
}

Rows::iterator& Rows::iterator::operator++() {
    // Stepping past the last row turns the iterator into end (null).
    if (!rows_->next()) rows_ = nullptr;
    return *this;
}

}  // namespace platform::db
