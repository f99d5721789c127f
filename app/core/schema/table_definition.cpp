#include "app/core/schema/table_definition.h"

#include <stdexcept>

namespace orvane::schema {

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

const Column& column_of(const Table& table, std::string_view name) {
    for (const Column& column : table.columns)
        if (column.name == name) return column;
    throw std::logic_error("table " + std::string(table.name) + " has no column " + std::string(name));
}

}  // namespace orvane::schema
