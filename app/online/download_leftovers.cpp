#include "app/online/download_leftovers.h"

#include <system_error>

#include "platform/lock/held_file.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;

void Remove_Unheld_Leftover(const fs::path& file, std::vector<fs::path>& removed) {
    std::error_code error;
    switch (platform::lock::remove_unless_held(file, error)) {
    case platform::lock::Unheld_Removal::Removed:
        platform::log::write("online", "removed " + file.string());
        removed.push_back(file);
        break;
    case platform::lock::Unheld_Removal::Held:
        platform::log::write("online", "kept " + file.string() + ": a running program holds it");
        break;
    case platform::lock::Unheld_Removal::Failed:
        platform::log::write("online", "cannot remove " + file.string() + ": " + error.message());
        break;
    case platform::lock::Unheld_Removal::Absent: break;
    }
}

std::vector<fs::path> Download_Leftovers_Remove(const std::string& temp_folder) {
    std::vector<fs::path> removed;
    std::error_code ec;
    for (fs::directory_iterator it(temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == ".part" && it->is_regular_file(kind)) Remove_Unheld_Leftover(it->path(), removed);
    }
    return removed;
}

}  // namespace orvane
