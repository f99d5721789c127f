#pragma once
// The data layer: the only module of the program that talks to SQLite.
//
// Values always travel as bound parameters; there is deliberately no call that
// takes a value spliced into the statement text.
//
// A Database, and the Rows and Transactions made from it, belong to one thread
// at a time. Rows and Transactions must not outlive (or see a move of) the
// Database they came from.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/db/file_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// What kind of failure a DbError is, from SQLite's result code: callers decide
// by it (wait and try again, tell the user) without reading English text.
enum class DbErrorKind {
    Other,         // a fault of the program or a failure without a code of its own
    Busy,          // another connection or a compaction holds the file
    ReadOnly,      // the file or its folder cannot be written
    Full,          // the disk is full
    NotADatabase,  // the file is no database at all (empty, another format)
    Corrupt,       // a damaged database
    CannotOpen,    // the file is missing or cannot be opened
    Io,            // the disk failed to read or write
    Constraint,    // a row broke a rule of the schema
    NoMemory,      // the memory this process may have ran out
};

// Every failure of the layer. The message names the database file and, where
// a statement failed, the statement; SQLite's own message is kept.
class DbError : public std::runtime_error {
public:
    DbError(std::string message, std::filesystem::path file, std::string statement = {}, int code = 0);
    const std::string& message() const { return message_; }  // without file and statement
    const std::filesystem::path& file() const { return file_; }
    const std::string& statement() const { return statement_; }
    int code() const { return code_; }  // SQLite's primary result code, 0 when not from SQLite
    DbErrorKind kind() const;
    // Another connection or a compaction holds the file: trying later may work.
    bool busy() const;
    // The file is no database at all, or a damaged one.
    bool not_a_database() const;

private:
    std::string message_;
    std::filesystem::path file_;
    std::string statement_;
    int code_;
};

struct Null {
    bool operator==(const Null&) const = default;
};
using Blob = std::vector<unsigned char>;
// A column value or a parameter. Integers are 64-bit (money is whole yen).
using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;

// Parameters: the positional values of the statement's "?" placeholders.
// Their number must match the statement's placeholders exactly.
using Params = std::initializer_list<Value>;

class Database;

// One row of a result, read by column name (names compare case-insensitively,
// as the program's table and column names do). An unknown name is a DbError
// naming the column and the statement, never a silent Null.
//
// The typed readers convert only where nothing is lost: integer() accepts an
// integral REAL or a TEXT that is wholly an integer, real() an INTEGER or a
// TEXT that is wholly a number; anything else (a fraction read as an integer,
// a blob) is a DbError rather than a guessed value.
class Row {
public:
    bool is_null(std::string_view column) const;
    std::int64_t integer(std::string_view column) const;  // Null -> 0
    double real(std::string_view column) const;           // Null -> 0
    std::string text(std::string_view column) const;      // Null -> ""
    std::optional<std::int64_t> opt_integer(std::string_view column) const;
    std::optional<std::string> opt_text(std::string_view column) const;
    Value value(std::string_view column) const;
    Value value(int index) const;
    int column_count() const;
    std::string column_name(int index) const;
    bool has_column(std::string_view column) const;

private:
    friend class Rows;
    explicit Row(sqlite3_stmt* stmt, const class Database* db) : stmt_(stmt), db_(db) {}
    int index_of(std::string_view column) const;  // throws DbError for an unknown name
    int checked_index(int index) const;           // throws DbError when out of range
    sqlite3_stmt* stmt_;                          // null while no row is current
    const class Database* db_;
};

// A result set, stepped row by row: `for (const Row& r : db.query(...))`.
// Its statement is returned to the Database's cache when the last row has
// been read or the Rows is destroyed, whichever comes first.
class Rows {
public:
    Rows(Rows&&) noexcept;
    Rows& operator=(Rows&&) = delete;
    ~Rows();

    class iterator {
    public:
        const Row& operator*() const { return rows_->row_; }
        const Row* operator->() const { return &rows_->row_; }
        iterator& operator++();
        bool operator!=(const iterator& other) const { return rows_ != other.rows_; }
        bool operator==(const iterator& other) const { return rows_ == other.rows_; }

    private:
        friend class Rows;
        explicit iterator(Rows* rows) : rows_(rows) {}
        Rows* rows_;
    };
    iterator begin();
    iterator end() { return iterator(nullptr); }

    // Steps to the next row; false at the end.
    bool next();
    // The current row; reading it before next() or after the end is a DbError.
    const Row& row() const { return row_; }

private:
    friend class Database;
    Rows(sqlite3_stmt* stmt, Database* db, std::string sql);
    void finish() noexcept;  // hands the statement back

    sqlite3_stmt* stmt_;
    Database* db_;
    std::string sql_;
    Row row_;
    bool started_ = false;
    bool done_ = false;
};

enum class TxMode { Deferred, Immediate };

// A scoped transaction: rolled back when it goes out of scope uncommitted,
// so an exception half-way through leaves the file as it was.
//
// Transactions do not nest: begin() while one is open is a DbError. (A nested
// commit would look durable to its caller while an outer rollback could still
// undo it, so the program keeps one transaction per unit of work.)
class Transaction {
public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    // Makes the work durable. On failure (a lock that could not be had, a
    // full disk) it throws and the transaction is rolled back on destruction.
    void commit();

private:
    friend class Database;
    Transaction(Database* db, TxMode mode);
    Database* db_;
};

enum class OpenMode { ReadWrite, ReadOnly, Create };

class Database {
public:
    // How long a statement waits for another connection's lock, and how long
    // opening waits for a compaction of the file to finish.
    static constexpr int busy_timeout_ms = 5000;

    // Opens an existing database file (Create: creates it when missing).
    // A missing file, a file that is not a database or a locked one gives a
    // DbError naming the file. While open, the file counts as in use.
    explicit Database(const std::filesystem::path& file, OpenMode mode = OpenMode::ReadWrite);
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    const std::filesystem::path& file() const { return file_; }

    // Runs one statement with its parameters; returns the number of rows changed.
    std::int64_t execute(std::string_view sql, Params params = {});
    std::int64_t execute(std::string_view sql, const std::vector<Value>& params);
    // Runs a script of several statements without parameters (schema creation).
    // Not atomic by itself: wrap it in a Transaction when it must be.
    void execute_script(std::string_view sql);

    Rows query(std::string_view sql, Params params = {});
    Rows query(std::string_view sql, const std::vector<Value>& params);
    // The first column of the first row, or nothing when there is no row.
    std::optional<Value> scalar(std::string_view sql, Params params = {});

    std::int64_t last_insert_id() const;

    Transaction begin(TxMode mode = TxMode::Deferred);
    bool in_transaction() const;

    // Another existing database file under a schema name; statements then name
    // its tables "schema.TABLE". The names "main" and "temp" are refused, as is
    // a schema name that is not a plain identifier. The attached file counts
    // as in use until it is detached.
    void attach(const std::filesystem::path& file, std::string_view schema);
    void detach(std::string_view schema);

    // The file's journal mode as SQLite names it ("delete", "wal", ...);
    // given `to` (a mode's name), the mode is first set to it, and the
    // answer is the mode the file is in after.
    std::string journal_mode(std::string_view to = {});

    // Table and column facts, for the schema upgrade.
    bool has_table(std::string_view table, std::string_view schema = "main");
    bool has_column(std::string_view table, std::string_view column, std::string_view schema = "main");

    // Compacts a closed database file: VACUUM INTO a file beside it, checks
    // the copy, then renames it over the original. The original is never
    // missing: a failure at any point leaves it as it was. Refused (DbError)
    // while the file is in use. (Backups, which take compacted copies of
    // files that others go on using, are snapshot.h's.)
    static void compact(const std::filesystem::path& file);

    // True when some open Database (in this or another process) holds the file.
    // The mark is a shared flock on the sidecar "<file>-lock" (see file_lock.h);
    // programs outside this layer, such as the sqlite3 shell, do not set it.
    static bool in_use(const std::filesystem::path& file);

    sqlite3* handle_for_layer_only() const { return db_; }

private:
    friend class Transaction;
    friend class Rows;
    friend class Row;
    friend class Snapshot;

    // Whether opening marks the file as in use; compaction opens its file
    // while holding the exclusive mark itself.
    enum class Marking { InUse, None };
    // How a statement that meets another connection's lock waits: paced as
    // SQLite paces it (see busy_wait.h), or eagerly, for a read that must
    // get in between the commits of a writer that never pauses (the source
    // of a compacted copy).
    enum class Waiting { Paced, Eager };
    Database(const std::filesystem::path& file, OpenMode mode, Marking marking, Waiting wait_mode = Waiting::Paced);

    static void require_existing_file(const std::filesystem::path& file);
    static void check_integrity(const std::filesystem::path& copy);
    void open(OpenMode mode);
    void set_busy_handler() noexcept;
    sqlite3_stmt* prepare(std::string_view sql);
    void release(std::string_view sql, sqlite3_stmt* stmt) noexcept;
    void bind(sqlite3_stmt* stmt, const Value* values, std::size_t count, std::string_view sql, bool copy_values);
    std::int64_t run(std::string_view sql, const Value* values, std::size_t count);
    Rows open_rows(std::string_view sql, const Value* values, std::size_t count);
    [[noreturn]] void fail(std::string_view what, std::string_view sql, int code) const;
    void close() noexcept;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Waiting wait_mode_ = Waiting::Paced;
    FileLock lock_;                                           // the in-use mark of the main file
    std::vector<std::pair<std::string, FileLock>> attached_;  // schema -> mark of its file
    struct Cache;
    std::unique_ptr<Cache> cache_;  // prepared statements by text
};

}  // namespace platform::db
