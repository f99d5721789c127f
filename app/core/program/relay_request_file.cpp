/*
 * Removes the relay request file only when no running program holds it, and logs each outcome
 * under "leftovers".
 */
#include "app/core/program/relay_request_file.h"

#include "platform/lock/held_file.h"
#include "platform/log/log.h"

namespace orvane {

bool Relay_Request_Leftover_Remove(const std::filesystem::path& jftd_folder) {
    namespace lock = platform::lock;
    const std::filesystem::path file = jftd_folder / Relay_Request_File_Name;
    std::error_code error;
    // Only Removed gives true. An absent, held or unremovable file gives false, and the held and
    // failed cases are logged.
    switch (lock::remove_unless_held(file, error)) {
    case lock::Unheld_Removal::Absent: return false;
    case lock::Unheld_Removal::Removed: platform::log::write("leftovers", "removed " + file.string()); return true;
    case lock::Unheld_Removal::Held:
        platform::log::write("leftovers", "kept " + file.string() + ": a send of a running program holds it");
        return false;
    case lock::Unheld_Removal::Failed:
        platform::log::write("leftovers", "cannot remove " + file.string() + ": " + error.message());
        return false;
    }
    // Reached only if remove_unless_held returns a value outside its four named cases.
    return false;
}

}  // namespace orvane
