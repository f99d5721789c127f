#pragma once
// The sqlite3 command-line program as an independent reader and writer of
// the database files a test works on: rows put in before the program runs
// and read back after it, without the program's own data layer.

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace testsupport {

// Runs `script` on `file`, fed on standard input, stopping at the first
// failing statement (-bail, exit code not 0), in batch mode whatever the
// input is. The output is sqlite3's list mode: one line a row, the values parted by '|'.
ProcessResult sqlite3(const std::filesystem::path& file, const std::string& script);

// `out` without its last line breaks: a single value read back compares as
// the bare text.
std::string without_last_line_break(std::string out);

// The lines of `out`, without their line breaks.
std::vector<std::string> output_lines(const std::string& out);

}  // namespace testsupport
