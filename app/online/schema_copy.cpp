#include "app/online/schema_copy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "app/core/messages/error_description.h"
#include "app/core/schema/schema_tables.h"
#include "app/online/listing_rules.h"
#include "app/online/live_update.h"
#include "app/online/local_files.h"
#include "platform/db/database.h"
#include "platform/db/file_lock.h"
#include "platform/log/log.h"
#include "platform/text/utf8.h"

namespace orvane {
namespace fs = std::filesystem;
namespace db = platform::db;

namespace {

constexpr const char* Area = "online";

// A received file that does not fit: what the user is told.
struct Refusal {
    std::string description;
};

// What a column takes: whole numbers or text, and whether it may be empty.
struct Column_Rule {
    bool integer;
    bool required;  // a key column or one declared NOT NULL
};

Column_Rule rule_of(const schema::Table& table, const schema::Column& column) {
    const std::vector<std::string_view> key = schema::primary_key_of(table);
    const bool required = std::find(key.begin(), key.end(), column.name) != key.end() ||
                          column.declaration.find("NOT NULL") != std::string_view::npos;
    if (column.declaration.starts_with("INTEGER")) return {true, required};
    if (column.declaration.starts_with("TEXT")) return {false, required};
    throw std::logic_error("no copy rule for the column " + std::string(table.name) + "." + std::string(column.name));
}

std::optional<std::int64_t> whole_number(const db::Value& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) return *n;
    // 2^63: the first real no 64-bit integer holds.
    constexpr double Limit = 9223372036854775808.0;
    if (const auto* r = std::get_if<double>(&value); r && std::trunc(*r) == *r && *r >= -Limit && *r < Limit)
        return static_cast<std::int64_t>(*r);
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::int64_t n = 0;
        const char* end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, n);
        if (!text->empty() && error == std::errc() && stop == end) return n;
    }
    return std::nullopt;
}

// The value as the column keeps it; nothing when it does not fit (a blob,
// a fraction or words in a number column, a number or broken characters in
// a text column, an empty key).
std::optional<db::Value> kept_as(const db::Value& value, const Column_Rule& rule) {
    if (std::holds_alternative<db::Null>(value)) {
        if (rule.required) return std::nullopt;
        return value;
    }
    if (rule.integer) {
        if (const std::optional<std::int64_t> n = whole_number(value)) return db::Value(*n);
        return std::nullopt;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (text && platform::text::is_well_formed_utf8(*text)) return value;
    return std::nullopt;
}

const char* kind_of(const db::Value& value) {
    static const char* const kinds[] = {"null", "integer", "real", "text", "blob"};
    return kinds[value.index()];
}

// One pass over the received file, table by table: every row checked, and
// inserted into `target` when there is one.
class Row_Pass {
public:
    Row_Pass(db::Database& source, std::string name, db::Database* target)
        : source_(source), name_(std::move(name)), target_(target) {}

    // The number of rows of the table.
    std::int64_t table(const schema::Table& table) {
        std::vector<Column_Rule> rules;
        std::string columns, marks;
        for (const schema::Column& column : table.columns) {
            rules.push_back(rule_of(table, column));
            columns += (columns.empty() ? "" : ", ") + schema::quoted(column.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string insert =
            "INSERT INTO " + schema::quoted(table.name) + " (" + columns + ") VALUES (" + marks + ")";
        std::vector<db::Value> values(rules.size());
        std::int64_t count = 0;
        // In the order the rows were written, which readers of work tables rely on.
        const std::string select = "SELECT " + columns + " FROM " + schema::quoted(table.name) + " ORDER BY rowid";
        for (const db::Row& row : source_.query(select)) {
            ++count;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const db::Value value = row.value(static_cast<int>(i));
                std::optional<db::Value> kept = kept_as(value, rules[i]);
                if (!kept) refuse_value(table, table.columns[i], count, value);
                values[i] = std::move(*kept);
            }
            if (target_) insert_row(table, insert, values);
        }
        return count;
    }

private:
    [[noreturn]] void refuse_value(const schema::Table& table, const schema::Column& column, std::int64_t row,
                                   const db::Value& value) const {
        platform::log::write(Area, name_ + ": row " + std::to_string(row) + " of " + std::string(table.name) +
                                       " holds a " + kind_of(value) + " value its column " + std::string(column.name) +
                                       " does not take");
        throw Refusal{name_ + " の表 " + std::string(table.name) + " の列 " + std::string(column.name) + " に、" +
                      std::to_string(row) + " 行目で列に合わない値があります。"};
    }

    void insert_row(const schema::Table& table, const std::string& insert, const std::vector<db::Value>& values) {
        try {
            target_->execute(insert, values);
        } catch (const db::DbError& e) {
            platform::log::write(Area,
                                 name_ + ": a row of " + std::string(table.name) + " cannot be copied: " + e.what());
            if (e.kind() == db::DbErrorKind::Constraint)
                throw Refusal{name_ + " の表 " + std::string(table.name) + " に、キーが同じ行があります。"};
            throw Refusal{name_ + " を写せません。" + Db_Error_Description(e.kind())};
        }
    }

    db::Database& source_;
    std::string name_;
    db::Database* target_;
};

// A postal dictionary stands for nothing without its rows and its edition:
// a live update compares the edition, and the lookups read the rows.
void require_dictionary(db::Database& source, const std::string& name, std::int64_t zip_rows) {
    if (zip_rows == 0) throw Refusal{name + " の表 M_ZIP に行がありません。"};
    std::optional<std::string> version;
    for (const db::Row& row : source.query("SELECT Version FROM VER ORDER BY rowid LIMIT 1"))
        version = row.opt_text("Version");
    if (!version || !Zip_Edition_Date(*version)) throw Refusal{name + " の表 VER に辞書の日付がありません。"};
}

// The rows of every table of `which`, checked and (with a target) copied.
Unsound pass_rows(const fs::path& received, schema::DatabaseFile which, db::Database* target) {
    const std::string name = received.filename().string();
    const auto tables = schema::tables::tables_of(which);
    if (Unsound problem = Database_Problem(received, Database_Shape{{tables.begin(), tables.end()}, true}))
        return problem;
    Unsound problem;
    try {
        db::Database source(received, db::OpenMode::ReadOnly);
        Row_Pass pass(source, name, target);
        std::int64_t zip_rows = 0;
        for (const schema::Table* table : tables) {
            const std::int64_t rows = pass.table(*table);
            if (table == &schema::tables::M_ZIP) zip_rows = rows;
        }
        if (which == schema::DatabaseFile::Zip) require_dictionary(source, name, zip_rows);
    } catch (const Refusal& refusal) {
        problem = refusal.description;
    } catch (const db::DbError& e) {
        platform::log::write(Area, name + " cannot be read whole: " + e.what());
        problem = name + " はデータベースとして壊れています。";
    }
    Remove_Quietly(db::lock_path_for(received), Area);  // the pass's in-use mark
    return problem;
}

void remove_copy(const fs::path& copy) {
    Remove_Quietly(copy, Area);
    Remove_Quietly(db::lock_path_for(copy), Area);
}

}  // namespace

std::optional<schema::DatabaseFile> Own_Database_File(const std::string& name) {
    const std::string lowered = listing_name(name);
    for (schema::DatabaseFile which : schema::kAllDatabaseFiles)
        if (listing_name(std::string(schema::file_name(which))) == lowered) return which;
    return std::nullopt;
}

Unsound Received_Database_Problem(const fs::path& received, schema::DatabaseFile which) {
    return pass_rows(received, which, nullptr);
}

void Copy_Into_Own_Schema(const fs::path& received, schema::DatabaseFile which, const fs::path& copy) {
    remove_copy(copy);
    Unsound problem;
    try {
        schema::create_database_file(which, copy);
        db::Database target(copy);
        auto tx = target.begin(db::TxMode::Immediate);
        // The received rows stand in for those a new installation ships with.
        for (const schema::Table* table : schema::tables::tables_of(which))
            target.execute("DELETE FROM " + schema::quoted(table->name));
        problem = pass_rows(received, which, &target);
        if (!problem) tx.commit();
    } catch (const db::DbError& e) {
        platform::log::write(Area, "the copy " + copy.string() + " cannot be made: " + e.what());
        problem = received.filename().string() + " を写せません。" + Db_Error_Description(e.kind());
    } catch (...) {
        remove_copy(copy);
        throw;
    }
    if (problem) {
        remove_copy(copy);
        Local_Failure(*problem);
    }
    Remove_Quietly(db::lock_path_for(copy), Area);
}

}  // namespace orvane
