/*
 * Turns the table descriptions into the SQLite statements that create a table or index or append a
 * column, and reads facts back out of a description. Every identifier goes through quoted, and
 * column_sql builds the same name-plus-declaration text for both create_table_sql and
 * add_column_sql. column_of, text_size and primary_key_of read the description only and never
 * touch a database.
 */
#include "app/core/schema/table_definition.h"

#include <algorithm>
#include <stdexcept>

namespace orvane::schema {

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
std::string quoted(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace {

// A column with an empty declaration gives just its quoted name, which SQLite accepts as a column
// with no declared type.
std::string column_sql(const Column& column) {
    std::string sql = quoted(column.name);
    if (!column.declaration.empty()) {
        sql += ' ';
        sql += column.declaration;
    }
    return sql;
}

}  // namespace

std::string create_table_sql(const Table& table) {
    std::string sql = "CREATE TABLE " + quoted(table.name) + " (\n";
    bool first = true;
    for (const Column& column : table.columns) {
        if (!first) sql += ",\n";
        sql += "  " + column_sql(column);
        first = false;
    }
    // Table constraints follow the last column, as SQLite requires them to.
    if (!table.constraints.empty()) {
        sql += ",\n  ";
        sql += table.constraints;
    }
    sql += "\n)";
    return sql;
}

std::string create_index_sql(const Index& index) {
    std::string sql = index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoted(index.name) + " ON " + quoted(index.table) + " (" + std::string(index.columns) + ")";
    return sql;
}

std::string add_column_sql(const Table& table, const Column& column) {
    return "ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + column_sql(column);
}

bool is_text(const Column& column) { return column.declaration.starts_with("TEXT"); }

std::size_t text_size(const Column& column) {
    if (!is_text(column)) return 0;
    return column.size != 0 ? column.size : Text_Size_Default;
}

const Column& column_of(const Table& table, std::string_view name) {
    for (const Column& column : table.columns)
        if (column.name == name) return column;
    throw std::logic_error("table " + std::string(table.name) + " has no column " + std::string(name));
}

// Keys declared on columns come first, in column order, then those listed in the constraint. For
// "PRIMARY KEY (DNO, EDA)" the text between the parentheses is "DNO, EDA", which is split at
// commas and trimmed of spaces to give DNO, then EDA.
std::vector<std::string_view> primary_key_of(const Table& table) {
    constexpr std::string_view key = "PRIMARY KEY";
    std::vector<std::string_view> columns;
    for (const Column& column : table.columns)
        if (column.declaration.find(key) != std::string_view::npos) columns.push_back(column.name);
    const std::size_t at = table.constraints.find(key);
    if (at == std::string_view::npos) return columns;
    std::string_view list = table.constraints.substr(at + key.size());
    list = list.substr(list.find('(') + 1);
    list = list.substr(0, list.find(')'));
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) columns.push_back(name);
        // On the last name, comma equals the list's size, and the min keeps the prefix removal
        // inside the view.
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return columns;
}

}  // namespace orvane::schema
