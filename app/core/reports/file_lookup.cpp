/*
 * Finds a file in a folder by name without regard to ASCII case, trying the exact spelling first.
 */
#include "app/core/reports/file_lookup.h"

#include <strings.h>

#include <filesystem>

namespace orvane {

namespace fs = std::filesystem;

std::optional<std::string> Find_File_Any_Case(const std::string& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = fs::path(folder) / name;
    // The exact path is checked first, so the folder is scanned only when that spelling is absent.
    if (fs::is_regular_file(exact, ec)) return exact.string();
    // An error opening or advancing the listing ends the loop, and the result is nothing rather
    // than an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        if (strcasecmp(found.c_str(), name.c_str()) == 0 && it->is_regular_file(ec)) return it->path().string();
    }
    return std::nullopt;
}

}  // namespace orvane
