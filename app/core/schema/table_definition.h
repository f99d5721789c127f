#pragma once
// A table of the program's database files, written as data: its name and its
// columns in physical order, each with the SQLite declaration it is created
// with. The same declaration serves the creation of a new file and the
// upgrade that appends a later column to an older one, so the two never
// disagree.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::schema {

// The most characters a text column holds when its declaration gives no
// size of its own: the largest Text of the original files.
inline constexpr std::size_t Text_Size_Default = 255;

struct Column {
    std::string_view name;
    std::string_view declaration;  // type, key and default, e.g. "INTEGER DEFAULT 0"
    std::size_t size = 0;          // a text column's most characters; 0: Text_Size_Default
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

// Whether the column keeps text, and the most characters it then holds
// (its size, else Text_Size_Default); 0 for a number column.
bool is_text(const Column& column);
std::size_t text_size(const Column& column);

// The column of that name (exact spelling); throws std::logic_error when the
// table has none, which is a mistake in the program, not in the data.
const Column& column_of(const Table& table, std::string_view name);

// The columns of the table's primary key, in key order: the one column
// declared PRIMARY KEY, or those of a "PRIMARY KEY (a, b)" constraint; none
// for a table without a key.
std::vector<std::string_view> primary_key_of(const Table& table);

}  // namespace orvane::schema
