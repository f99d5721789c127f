/*
 * Runs the sqlite3 command-line program on a database file through run(), and trims or splits the
 * text it prints so tests compare it with plain strings.
 */
#include "testsupport/sqlite_cli.h"

#include <sstream>

namespace testsupport {

ProcessResult sqlite3(const std::filesystem::path& file, const std::string& script) {
    return run({"sqlite3", "-bail", "-batch", file.string()}, script);
}

std::string without_last_line_break(std::string out) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
