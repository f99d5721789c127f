#pragma once
// The program's log: one text file that says what went wrong while the
// program went on (a field handler that skipped a step, a backup that could
// not be made, a database that could not be opened). Lines are appended, one
// per event, stamped with the program's clock:
//
//   2026-12-12 09:30:00 [slip_entry] Todoke_Fill (In_TDCD): no such table
//
// The file is bounded: when a line would take it past its size, it becomes
// "<name>.1" (and an older ".1" becomes ".2", and so on up to the number of
// files kept), and a new file starts. Before a file is opened every line
// goes to standard error, so nothing is lost silently.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::log {

struct Options {
    std::uintmax_t max_bytes = 1024 * 1024;  // one file, before it is rotated
    int kept_files = 3;                      // the current file and its older copies
};

// Sends every later line to `file` (its folder is made when missing). A file
// that cannot be opened leaves the lines going where they went before and
// answers false.
bool open(const std::filesystem::path& file, Options options = {});

// Back to standard error (tests).
void close();

// The file lines go to, or an empty path.
std::filesystem::path file();

// Appends one line. Never throws: a line that cannot be written goes to
// standard error instead. Line breaks inside `text` become spaces so that
// one event stays one line.
void write(std::string_view area, std::string_view text) noexcept;

}  // namespace platform::log
