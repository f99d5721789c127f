/*
 * Writes a Python script into a temporary directory and runs it as a background process. The
 * script opens the database, begins a transaction of the chosen kind, reads the schema so the lock
 * is really taken, and then creates the file "held". The test and the script talk only through
 * marker files in that directory. The constructor waits for "held", release() writes "release" and
 * waits for the holder to exit, and release_into_saves() puts a count and a statement into
 * "release" and then waits for "held.saving".
 */
#include "testsupport/database_lock.h"

#include <stdexcept>

#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace testsupport {

namespace {

// Holds the lock until the release mark appears; gives up by itself after a
// long while, so that nothing outlives a test that never released it. The
// mark may name saves to make right after: their count, a line break and
// the statement; the first one held is marked "<held>.saving".
constexpr const char* Holder_Script = R"(import os, sqlite3, sys, time
def mark(path):
    open(path + ".part", "w").close()
    os.rename(path + ".part", path)
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=60)
db.execute("BEGIN " + sys.argv[4])
db.execute("SELECT count(*) FROM sqlite_master").fetchall()
mark(sys.argv[2])
end = time.monotonic() + 900
while not os.path.exists(sys.argv[3]) and time.monotonic() < end:
    time.sleep(0.05)
saves, _, sql = open(sys.argv[3]).read().partition("\n") if os.path.exists(sys.argv[3]) else ("", "", "")
db.execute("ROLLBACK")
for number in range(1, int(saves or 0) + 1):
    db.execute("BEGIN IMMEDIATE")
    db.execute(sql, (number,))
    if number == 1:
        mark(sys.argv[2] + ".saving")
    time.sleep(0.3)
    db.execute("COMMIT")
)";

}  // namespace

HeldDatabaseLock::HeldDatabaseLock(const std::filesystem::path& database, Kind kind)
    : marks_(std::make_unique<TempDir>("dblock")) {
    const std::filesystem::path script = marks_->path() / "hold_lock.py";
    write_file(script, Holder_Script);
    const std::filesystem::path held = marks_->path() / "held";
    // Kind picks the BEGIN mode. IMMEDIATE takes the write lock at once, DEFERRED takes only a
    // read lock at the script's first read, and EXCLUSIVE keeps readers out too.
    holder_ = std::make_unique<BackgroundProcess>(
        python_command(script, {database.string(), held.string(), (marks_->path() / "release").string(),
                                kind == Kind::Write ? "IMMEDIATE" : kind == Kind::Read ? "DEFERRED" : "EXCLUSIVE"}),
        marks_->path() / "holder.log");
    // A holder that exits without the mark ends the wait as well, and the error is then reported
    // with the log, which holds Python's message.
    if (!wait_for([&] { return std::filesystem::exists(held) || holder_->ended(); }) || !std::filesystem::exists(held))
        throw std::runtime_error("the lock on " + database.string() +
                                 " could not be taken: " + read_file(marks_->path() / "holder.log"));
}

void HeldDatabaseLock::release() {
    if (!holder_) return;
    // An empty release file reads as zero saves, so the script only rolls back and exits.
    write_file(marks_->path() / "release", "");
    holder_->wait_exit();
    holder_.reset();
}

void HeldDatabaseLock::release_soon() {
    if (holder_) write_file(marks_->path() / "release", "");
}

void HeldDatabaseLock::release_into_saves(const std::string& sql, int saves) {
    if (!holder_) return;
    const std::filesystem::path saving = marks_->path() / "held.saving";
    const std::filesystem::path release = marks_->path() / "release";
    // The content is written under a ".part" name and renamed, so the script, which polls for
    // "release", never reads it half written.
    write_file(release.string() + ".part", std::to_string(saves) + "\n" + sql);
    std::filesystem::rename(release.string() + ".part", release);
    if (!wait_for([&] { return std::filesystem::exists(saving) || holder_->ended(); }) ||
        !std::filesystem::exists(saving))
        throw std::runtime_error("the saves could not be made: " + read_file(marks_->path() / "holder.log"));
}

HeldDatabaseLock::~HeldDatabaseLock() { release(); }

}  // namespace testsupport
