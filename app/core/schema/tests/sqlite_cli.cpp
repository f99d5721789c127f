#include "sqlite_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testsupport/testsupport.h"

namespace schema_test {

std::string sqlite(const std::filesystem::path& file, const std::string& script) {
    // -bail stops at the first error and makes the exit code report it.
    const auto result = testsupport::run({"sqlite3", "-bail", "-batch", file.string()}, script);
    EXPECT_EQ(result.exit_code, 0) << "sqlite3 failed on:\n" << script;
    return result.out;
}

std::vector<std::string> lines(const std::filesystem::path& file, const std::string& query) {
    std::vector<std::string> out;
    std::istringstream in(sqlite(file, query + ";\n"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> columns(const std::filesystem::path& file, const std::string& table) {
    return lines(file, "SELECT name FROM pragma_table_info('" + table + "')");
}

std::string dump(const std::filesystem::path& file) { return sqlite(file, ".dump\n"); }

}  // namespace schema_test
