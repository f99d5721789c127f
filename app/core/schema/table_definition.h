#pragma once
// A table of the program's database files, written as data: its name and its
// columns in physical order, each with the SQLite declaration it is created
// with. The same declaration serves the creation of a new file and the
// upgrade that appends a later column to an older one, so the two never
// disagree.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::schema {

struct Column {
    std::string_view name;
    std::string_view declaration;  // type, key and default, e.g. "INTEGER DEFAULT 0"
};

struct Table {
    std::string_view name;
    std::span<const Column> columns;
    std::string_view constraints = {};  // table constraints, e.g. "PRIMARY KEY (DNO, EDA)"
};

struct Index {
    std::string_view name;
    std::string_view table;
    std::string_view columns;  // "PTNNO, SEQNO"
    bool unique = false;
};

// Identifiers are always quoted: some column names are SQLite keywords
// ("CHECK") and some are Japanese.
std::string quoted(std::string_view identifier);

std::string create_table_sql(const Table& table);
std::string create_index_sql(const Index& index);
// "ALTER TABLE ... ADD COLUMN ..." with the column's own declaration.
std::string add_column_sql(const Table& table, const Column& column);

// The column of that name (exact spelling); throws std::logic_error when the
// table has none, which is a mistake in the program, not in the data.
const Column& column_of(const Table& table, std::string_view name);

// The columns of the table's primary key, in key order: the one column
// declared PRIMARY KEY, or those of a "PRIMARY KEY (a, b)" constraint; none
// for a table without a key.
std::vector<std::string_view> primary_key_of(const Table& table);

}  // namespace orvane::schema
