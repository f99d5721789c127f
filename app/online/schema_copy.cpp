/*
 * Copies a received database file into a new file of the program's own schema. make_copy reads the
 * file's layout, creates each table it holds with only the columns it holds, and copies the rows
 * through Table_Copy in row-number order, passing each value through its column's rule. The
 * start-up upgrade then adds whatever an older installation lacked. Indexes, the last numbers
 * handed out and, for the dictionary, its edition come after the upgrade. Copy_Into_Own_Schema
 * turns refusals and database errors into one Local_Failure, or into Copy_No_Room when the disk
 * fills, and removes the partial copy on every failure.
 */
#include "app/online/schema_copy.h"

#include <vector>

#include "app/core/messages/error_description.h"
#include "app/core/schema/column_value.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"
#include "app/online/copy_size.h"
#include "app/online/listing_rules.h"
#include "app/online/live_update.h"
#include "app/online/local_files.h"
#include "app/online/received_file.h"
#include "app/online/sound_files.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Area = "online";

// A table whose key is its row number: copying the key keeps the row's number.
bool numbered_by_key(const schema::Table& table) {
    // In SQLite a column declared INTEGER PRIMARY KEY is the rowid itself, so copying that column
    // already keeps the row number; Table_Copy passes rowid separately only when no column
    // matches.
    for (const schema::Column& column : table.columns)
        if (column.declaration.starts_with("INTEGER PRIMARY KEY")) return true;
    return false;
}

// A table that hands out its own numbers and remembers the last one given.
bool hands_out_numbers(const schema::Table& table) {
    // SQLite records a table's last number in sqlite_sequence only for AUTOINCREMENT tables, so
    // carry_numbers looks at these alone.
    for (const schema::Column& column : table.columns)
        if (column.declaration.find("AUTOINCREMENT") != std::string_view::npos) return true;
    return false;
}

// The table as the received file's installation had it: the columns the
// file holds, those the upgrade appends left out.
std::string older_table_sql(const Received_Table& held) {
    std::vector<schema::Column> columns;
    for (const schema::Column* column : held.columns) columns.push_back(*column);
    // The schema's constraints are kept whole and only the columns are narrowed, so the upgrade
    // later adds the missing columns to a table that otherwise already matches.
    return schema::create_table_sql(schema::Table{held.table->name, columns, held.table->constraints});
}

const char* kind_of(const db::Value& value) {
    // value.index() picks the name, so this list follows the order of db::Value's alternatives.
    static const char* const kinds[] = {"null", "integer", "real", "text", "blob"};
    return kinds[value.index()];
}

// The rows of one table, read in the order of their numbers, each value
// through its column's rule, written into the copy. Returns their count.
class Table_Copy {
public:
    // keep_numbers_ is true only when no INTEGER PRIMARY KEY column carries the row number; the
    // insert then names rowid and takes the source's number first.
    Table_Copy(Received_File& source, db::Database& target, const Received_Table& held)
        : source_(source), target_(target), held_(held), keep_numbers_(!numbered_by_key(*held.table)) {}

    std::int64_t run() {
        const schema::Table& table = *held_.table;
        std::string columns, marks;
        for (const schema::Column* column : held_.columns) {
            rules_.push_back(schema::column_rule(table, *column));
            columns += (columns.empty() ? "" : ", ") + schema::quoted(column->name);
            marks += marks.empty() ? "?" : ", ?";
        }
        // The row number is result column 0, so rules_[i] reads column i + 1. Ordering by it makes
        // count the row's position in the message: the third row read is reported as row 3.
        const std::string select = "SELECT " + held_.row_number + ", " + columns + " FROM " +
                                   schema::quoted(table.name) + " ORDER BY " + held_.row_number;
        const std::string insert = "INSERT INTO " + schema::quoted(table.name) + " (" +
                                   (keep_numbers_ ? "rowid, " : "") + columns + ") VALUES (" +
                                   (keep_numbers_ ? "?, " : "") + marks + ")";
        std::vector<db::Value> values;
        std::int64_t count = 0;
        for (const db::Row& row : source_.db().query(select)) {
            ++count;
            values.clear();
            // This comes first to match the leading "rowid, ?" of the insert.
            if (keep_numbers_) values.push_back(row.value(0));
            for (std::size_t i = 0; i < rules_.size(); ++i) {
                const db::Value value = row.value(static_cast<int>(i + 1));
                auto kept = schema::kept_value(rules_[i], value);
                // refuse never returns, so the std::get below runs only when the rule kept a
                // value.
                if (const auto* misfit = std::get_if<schema::Value_Misfit>(&kept)) refuse(i, count, value, *misfit);
                values.push_back(std::move(std::get<db::Value>(kept)));
            }
            insert_row(insert, values);
        }
        return count;
    }

private:
    [[noreturn]] void refuse(std::size_t i, std::int64_t row, const db::Value& value,
                             const schema::Value_Misfit& misfit) const {
        const std::string table(held_.table->name), column(held_.columns[i]->name);
        platform::log::write(Area, source_.name() + ": row " + std::to_string(row) + " of " + table + " holds a " +
                                       kind_of(value) + " value its column " + column + " does not take");
        throw Received_Refusal{source_.name() + " の表 " + table + " の列 " + column + " に、" + std::to_string(row) +
                               " 行目で" + schema::misfit_text(misfit, rules_[i]) + "があります。"};
    }

    void insert_row(const std::string& insert, const std::vector<db::Value>& values) {
        try {
            target_.execute(insert, values);
        } catch (const db::DbError& e) {
            // Only a constraint failure, such as two rows with one key, becomes a refusal. Other
            // errors go on to Copy_Into_Own_Schema, which judges them by the file they name.
            if (e.kind() != db::DbErrorKind::Constraint) throw;
            const std::string table(held_.table->name);
            platform::log::write(Area, source_.name() + ": a row of " + table + " breaks a key: " + e.what());
            throw Received_Refusal{source_.name() + " の表 " + table + " に、キーが同じ行があります。"};
        }
    }

    Received_File& source_;
    db::Database& target_;
    const Received_Table& held_;
    const bool keep_numbers_;
    std::vector<schema::Column_Rule> rules_;
};

// A dictionary stands for nothing without its rows, which the lookups read.
void require_rows(const std::string& name, const schema::Table& table, std::int64_t rows) {
    // The test compares addresses, so only the M_ZIP table itself must have rows; every other
    // table may be empty.
    if (rows == 0 && &table == &schema::tables::M_ZIP) throw Received_Refusal{name + " の表 M_ZIP に行がありません。"};
}

// A live update compares a dictionary's edition with the server's archive.
void require_edition(db::Database& copy, const std::string& name) {
    std::optional<std::string> version;
    // Only the first VER row by rowid counts. A missing row, a NULL Version, or a value
    // Zip_Edition_Date rejects ends in a refusal.
    for (const db::Row& row : copy.query("SELECT Version FROM VER ORDER BY rowid LIMIT 1"))
        version = row.opt_text("Version");
    if (!version || !Zip_Edition_Date(*version)) throw Received_Refusal{name + " の表 VER に辞書の日付がありません。"};
}

// The last number each table handed out, as the received file remembers it,
// where it lies beyond the rows copied (numbers of deleted rows).
void carry_numbers(Received_File& source, db::Database& copy, const std::vector<Received_Table>& layout) {
    for (const Received_Table& held : layout) {
        if (!held.present || !hands_out_numbers(*held.table)) continue;
        const std::optional<std::int64_t> last = source.last_number_of(held.table->name);
        if (!last) continue;
        const std::string table(held.table->name);
        // This only ever raises seq. Example: rows copied up to 40 and a file that remembers 55
        // leave seq at 55, so the next number handed out is 56 and numbers 41 to 55 of deleted
        // rows are not given again. The insert below adds the row when the copy has none for the
        // table.
        copy.execute("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?", {*last, table, *last});
        copy.execute(
            "INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
            "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)",
            {table, *last, table});
    }
}

void make_copy(Received_File& source, schema::DatabaseFile which, db::Database& copy) {
    // layout can refuse the file before anything is written to the copy. Absent tables are skipped
    // here and left for the upgrade to create.
    const std::vector<Received_Table> layout = source.layout(which);
    {
        auto tx = copy.begin(db::TxMode::Immediate);
        for (const Received_Table& held : layout) {
            if (!held.present) continue;
            copy.execute(older_table_sql(held));
            require_rows(source.name(), *held.table, Table_Copy(source, copy, held).run());
        }
        tx.commit();
    }
    // An older installation's file gets what the next start would give it.
    schema::upgrade_database_file(copy, which);
    auto tx = copy.begin(db::TxMode::Immediate);
    schema::ensure_indexes(copy, which);
    carry_numbers(source, copy, layout);
    if (which == schema::DatabaseFile::Zip) require_edition(copy, source.name());
    tx.commit();
}

// The room free on the disk of `folder`; 0 when it cannot be looked at.
std::uintmax_t free_room(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload does not throw, and an unreadable disk counts as no room.
    const fs::space_info space = fs::space(folder, ec);
    return ec ? 0 : space.available;
}

}  // namespace

Copy_No_Room::Copy_No_Room(const fs::path& folder, std::uintmax_t room_taken)
    : FtpError(platform::net::ftp_error::Local_File,
               Db_Error_Description(db::DbErrorKind::Full) + "（" + folder.filename().string() + "）"),
      folder_(folder),
      room_taken_(room_taken) {}

std::optional<schema::DatabaseFile> Own_Database_File(const std::string& name) {
    // Both names pass through listing_name, so a name matches whichever way listing_name renders
    // it.
    const std::string lowered = listing_name(name);
    for (schema::DatabaseFile which : schema::kAllDatabaseFiles)
        if (listing_name(std::string(schema::file_name(which))) == lowered) return which;
    return std::nullopt;
}

void Copy_Into_Own_Schema(const fs::path& received, const std::string& name, schema::DatabaseFile which,
                          const fs::path& copy, const Copy_Room& tell_size) {
    // Any earlier copy goes first, so Create starts from an empty file.
    Remove_With_Sidecars(copy);
    // A copy the disk fills up had taken all of it: what it needs is more.
    const std::uintmax_t room = free_room(copy.parent_path());
    Unsound problem;
    std::optional<Copy_No_Room> no_room;
    try {
        Received_File source(received, name);
        // tell_size is optional and gets the estimate before the target is created.
        if (tell_size) tell_size(Own_Copy_Bytes(source.db(), source.layout(which), which));
        db::Database target(copy, db::OpenMode::Create);
        make_copy(source, which, target);
    } catch (const Received_Refusal& refusal) {
        problem = refusal.description;
    } catch (const db::DbError& e) {
        // The failing file decides the message. On the copy, a full disk becomes Copy_No_Room and
        // any other failure is described by its kind; on the received file, the file is called
        // damaged.
        if (e.file() == copy) {
            platform::log::write(Area, "the copy " + copy.string() + " cannot be made: " + e.what());
            if (e.kind() == db::DbErrorKind::Full)
                no_room.emplace(copy.parent_path(), room);
            else
                problem = name + " を写せません。" + Db_Error_Description(e.kind());
        } else {
            platform::log::write(Area, received.string() + " cannot be read whole: " + e.what());
            problem = name + " はデータベースとして壊れています。";
        }
    } catch (...) {
        // Any other exception still removes the partial copy before it passes on.
        Remove_With_Sidecars(copy);
        throw;
    }
    if (problem || no_room) {
        Remove_With_Sidecars(copy);
        if (no_room) throw *no_room;
        Local_Failure(*problem);
    }
    // Only on success does the copy stay; its lock file is removed.
    Remove_Quietly(db::lock_path_for(copy), Area);
}

}  // namespace orvane
