#pragma once
// The sqlite3 command-line tool as an independent reader and writer of the
// database files in these tests.

#include <filesystem>
#include <string>
#include <vector>

namespace schema_test {

// Runs a script (statements or dot-commands) on the file; fails the test
// when the tool reports an error. Returns what it printed, rows one a line,
// columns separated by '|'.
std::string sqlite(const std::filesystem::path& file, const std::string& script);

// The lines of a query's output.
std::vector<std::string> lines(const std::filesystem::path& file, const std::string& query);

// Column names of a table in physical order.
std::vector<std::string> columns(const std::filesystem::path& file, const std::string& table);

// The whole file as SQL text (schema and rows), to compare two states.
std::string dump(const std::filesystem::path& file);

}  // namespace schema_test
