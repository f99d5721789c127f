#include "app/online/received_file.h"

#include <algorithm>

#include "app/core/schema/column_value.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/sound_files.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Area = "online";

bool listed(std::string_view table, std::span<const std::string_view> tables) {
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}

bool later_column(schema::DatabaseFile which, std::string_view table, std::string_view column) {
    const auto later = schema::later_columns_of(which);
    return std::any_of(later.begin(), later.end(),
                       [&](const schema::Later_Column& c) { return c.table == table && c.column == column; });
}

// How the file holds a table: nothing when it has no table of that name.
struct Table_Kind {
    std::string type;  // "table", "view", "virtual", "shadow"
    bool without_rowid = false;
};

std::optional<Table_Kind> table_kind(db::Database& d, std::string_view table) {
    for (const db::Row& row :
         d.query("SELECT type, wr FROM pragma_table_list(?) WHERE schema = 'main'", {std::string(table)}))
        return Table_Kind{row.text("type"), row.integer("wr") != 0};
    return std::nullopt;
}

const char* kind_in_japanese(const std::string& type) {
    if (type == "view") return "ビュー";
    if (type == "virtual") return "仮想表";
    return "仮想表の内部表";
}

// A column of the file: its name in lower case, and whether SQLite computes
// it from other columns instead of keeping what was stored.
struct File_Column {
    std::string name;
    bool computed;
};

std::vector<File_Column> file_columns(db::Database& d, std::string_view table) {
    std::vector<File_Column> columns;
    for (const db::Row& row : d.query("SELECT name, hidden FROM pragma_table_xinfo(?)", {std::string(table)}))
        columns.push_back({listing_name(row.text("name")), row.integer("hidden") != 0});
    return columns;
}

const File_Column* find_column(const std::vector<File_Column>& columns, std::string_view name) {
    const std::string wanted = listing_name(std::string(name));
    for (const File_Column& c : columns)
        if (c.name == wanted) return &c;
    return nullptr;
}

// An archive holds none of the tables the program keeps in its other files
// and not in the archive (the live file's settings and masters, the work
// tables): a file with one is some other file, a DATA.mdb returned in its
// place, whose slips and payments taken as the archive's would be counted
// twice. A table the program does not know is a later version's, never
// read, as it is in a DATA.mdb.
void require_no_other_files_tables(db::Database& d, const std::string& name) {
    const auto own = schema::tables::tables_of(schema::DatabaseFile::OldData);
    const auto archives = [&](std::string_view table) {
        return std::any_of(own.begin(), own.end(),
                           [&](const schema::Table* t) { return listing_name(std::string(t->name)) == table; });
    };
    const auto elsewhere = [&](std::string_view table) {
        for (schema::DatabaseFile which : schema::kAllDatabaseFiles)
            for (const schema::Table* t : schema::tables::tables_of(which))
                if (listing_name(std::string(t->name)) == table) return true;
        return false;
    };
    std::vector<std::string> foreign;
    for (const db::Row& row : d.query("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                      "AND type IN ('table', 'virtual') ORDER BY name")) {
        const std::string table = row.text("name");
        const std::string lowered = listing_name(table);
        if (elsewhere(lowered) && !archives(lowered)) foreign.push_back(table);
    }
    if (!foreign.empty())
        throw Received_Refusal{name + " は過去データのファイルではありません。過去データにない表があります（" +
                               Names_Listed(foreign) + "）。"};
}

}  // namespace

std::vector<fs::path> Database_Sidecars(const fs::path& file) {
    std::vector<fs::path> sidecars;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) sidecars.emplace_back(file.string() + suffix);
    sidecars.push_back(db::lock_path_for(file));
    return sidecars;
}

void Remove_With_Sidecars(const fs::path& file) {
    Remove_Quietly(file, Area);
    for (const fs::path& sidecar : Database_Sidecars(file)) Remove_Quietly(sidecar, Area);
}

Received_File::Received_File(const fs::path& file, std::string name) : file_(file), name_(std::move(name)) {
    // A journal or log beside the file under its name is not of these bytes:
    // SQLite would play it into them.
    for (const fs::path& sidecar : Database_Sidecars(file_)) Remove_Quietly(sidecar, Area);
    if (!Has_Sqlite_Header(file_)) throw Received_Refusal{name_ + " はデータベースファイルではありません。"};
    std::string report;
    try {
        db_.emplace(file_, db::OpenMode::ReadOnly);
        // The sender's rules are never run here: not its CHECK expressions
        // while the file is checked, nor functions of its schema that could
        // reach beyond the file.
        db_->execute("PRAGMA ignore_check_constraints = ON");
        db_->execute("PRAGMA trusted_schema = OFF");
        // The file's own b-trees, pages and records; its indexes are never
        // read, so whether they match its tables does not matter, and a
        // crafted index cannot make the check read a huge key at every row.
        for (const db::Row& row : db_->query("PRAGMA quick_check")) {
            if (!report.empty()) report += "; ";
            report += row.text("quick_check");
        }
    } catch (const db::DbError& e) {
        report = e.what();
    }
    if (report != "ok") {
        // SQLite's words and the path are for the log; the shop is told which file.
        platform::log::write(Area, file_.string() + " is no whole database: " + report);
        db_.reset();
        for (const fs::path& sidecar : Database_Sidecars(file_)) Remove_Quietly(sidecar, Area);
        throw Received_Refusal{name_ + " はデータベースとして壊れています。"};
    }
}

Received_File::~Received_File() {
    db_.reset();
    // Reading a file of write-ahead logging leaves its log and index beside it.
    for (const fs::path& sidecar : Database_Sidecars(file_)) Remove_Quietly(sidecar, Area);
}

std::vector<Received_Table> Received_File::layout(schema::DatabaseFile which) {
    if (which == schema::DatabaseFile::OldData) require_no_other_files_tables(*db_, name_);
    std::vector<Received_Table> tables;
    std::vector<std::string> missing;
    for (const schema::Table* table : schema::tables::tables_of(which)) {
        Received_Table held;
        held.table = table;
        const std::optional<Table_Kind> kind = table_kind(*db_, table->name);
        if (!kind) {
            if (!listed(table->name, schema::later_tables_of(which))) missing.emplace_back(table->name);
            tables.push_back(held);
            continue;
        }
        const std::string t(table->name);
        if (kind->type != "table")
            throw Received_Refusal{name_ + " の " + t + " はデータを持つ表ではありません（" +
                                   kind_in_japanese(kind->type) + "）。"};
        if (kind->without_rowid)
            throw Received_Refusal{name_ + " の表 " + t +
                                   " は行番号を持たない表です。このプログラムの表は行番号を持ちます。"};
        held.present = true;
        tables.push_back(held);
    }
    if (!missing.empty())
        throw Received_Refusal{name_ + " には必要な表がありません（" + Names_Listed(missing) + "）。"};

    for (Received_Table& held : tables) {
        if (!held.present) continue;
        const std::string t(held.table->name);
        const std::vector<File_Column> columns = file_columns(*db_, held.table->name);
        std::vector<std::string> lacking;
        for (const schema::Column& column : held.table->columns) {
            const File_Column* found = find_column(columns, column.name);
            if (!found) {
                if (!later_column(which, held.table->name, column.name)) lacking.emplace_back(column.name);
                continue;
            }
            if (found->computed)
                throw Received_Refusal{name_ + " の表 " + t + " の列 " + std::string(column.name) +
                                       " は、値を持たず他の列から計算される列です。"};
            held.columns.push_back(&column);
        }
        if (!lacking.empty())
            throw Received_Refusal{name_ + " の表 " + t + " に必要な列がありません（" + Names_Listed(lacking) + "）。"};
        // The row numbers by a name no column of the file has taken.
        for (const char* alias : {"rowid", "_rowid_", "oid"})
            if (!find_column(columns, alias)) {
                held.row_number = alias;
                break;
            }
        if (held.row_number.empty())
            throw Received_Refusal{name_ + " の表 " + t + " の行番号が、同じ名前の列に隠れていて読めません。"};
    }
    return tables;
}

std::optional<std::int64_t> Received_File::last_number_of(std::string_view table) {
    const std::optional<Table_Kind> kind = table_kind(*db_, "sqlite_sequence");
    if (!kind || kind->type != "table") return std::nullopt;
    // Read as SQLite's own numbering reads it, a number written as digits
    // included; a value that is no number cannot say which numbers were
    // given, and guessing low would give one of them again.
    const schema::Column_Rule number{.integer = true, .required = true};
    std::optional<std::int64_t> last;
    for (const db::Row& row :
         db_->query("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE", {std::string(table)})) {
        const auto kept = schema::kept_value(number, row.value(0));
        const auto* value = std::get_if<db::Value>(&kept);
        const auto* given = value ? std::get_if<std::int64_t>(value) : nullptr;
        if (!given) {
            platform::log::write(Area, name_ + ": the last number of " + std::string(table) +
                                           " in sqlite_sequence is no number");
            throw Received_Refusal{name_ + " の表 " + std::string(table) +
                                   " が最後に付けた番号（sqlite_sequence）が数値ではありません。"};
        }
        if (*given > 0 && (!last || *given > *last)) last = *given;
    }
    return last;
}

}  // namespace orvane
