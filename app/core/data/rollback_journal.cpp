/*
 * Turns each given file that is in write-ahead logging back to the rollback journal. Every outcome
 * is logged, including a mode that did not change, and a DbError from opening or switching is
 * logged without stopping the loop.
 */
#include "app/core/data/rollback_journal.h"

#include <filesystem>
#include <system_error>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Database;

namespace {

void log_line(const std::string& text) { platform::log::write("startup", text); }

}  // namespace

void Rollback_Journal_Restore(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code ec;
        // A path that is missing, not a regular file, or whose status cannot be read is skipped.
        if (!fs::is_regular_file(file, ec)) continue;
        try {
            Database db(file);
            if (db.journal_mode() != "wal") continue;
            const std::string now = db.journal_mode("DELETE");
            if (now == "delete")
                log_line("turned back from write-ahead logging to the rollback journal: " + file);
            else
                log_line("left in write-ahead logging (" + now + "): " + file);
        } catch (const platform::db::DbError& e) {
            // Only DbError is caught here, so another exception ends the whole loop.
            log_line("left in write-ahead logging, another program has it open or it cannot be written: " +
                     std::string(e.what()));
        }
    }
}

}  // namespace orvane
