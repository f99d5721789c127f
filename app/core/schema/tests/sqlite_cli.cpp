/*
 * Wraps the testsupport sqlite3 runner for the schema tests; every helper goes through sqlite,
 * which records a non-zero exit as a test failure but still returns what was printed.
 */
#include "sqlite_cli.h"

#include <gtest/gtest.h>

#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace schema_test {

std::string sqlite(const std::filesystem::path& file, const std::string& script) {
    const auto result = testsupport::sqlite3(file, script);
    EXPECT_EQ(result.exit_code, 0) << "sqlite3 failed on:\n" << script;
    return result.out;
}

std::vector<std::string> lines(const std::filesystem::path& file, const std::string& query) {
    // The semicolon and newline are added here, so callers pass a bare query.
    return testsupport::output_lines(sqlite(file, query + ";\n"));
}

std::vector<std::string> columns(const std::filesystem::path& file, const std::string& table) {
    return lines(file, "SELECT name FROM pragma_table_info('" + table + "')");
}

std::string dump(const std::filesystem::path& file) { return sqlite(file, ".dump\n"); }

}  // namespace schema_test
