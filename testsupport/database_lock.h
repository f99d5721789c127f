#pragma once
// Another clerk's program holding a database file: a second process (Python's
// sqlite3 module, an independent user of the file) takes a lock of SQLite's
// and keeps it until release() or the object goes. With the write lock (a
// clerk in the middle of a save) every writer meanwhile meets a busy
// database while readers go on; with the exclusive lock readers do too;
// with the read lock (a clerk's screen in the middle of reading) writers
// may begin but not commit.
// Let go, the same program can save right after, as a clerk entering one
// slip after another does.

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class BackgroundProcess;
class TempDir;

class HeldDatabaseLock {
public:
    enum class Kind { Write, Exclusive, Read };

    // Returns once the lock is held; std::runtime_error when it cannot be had.
    explicit HeldDatabaseLock(const std::filesystem::path& database, Kind kind = Kind::Write);
    ~HeldDatabaseLock();
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    // Lets go of the lock (rolling back) and waits for the holder to end.
    void release();

    // Asks the holder to let go and returns at once: it rolls back at its
    // next look for the word (one every 50 ms).
    void release_soon();

    // Lets go of the lock (rolling back) and the same program saves at once:
    // `saves` write transactions back to back, each running `sql` with the
    // save's number (1, 2, ...) as its one parameter and keeping the lock
    // 0.3 s before it commits. Returns once the first save holds the lock;
    // release() then waits for the last to end.
    void release_into_saves(const std::string& sql, int saves);

private:
    std::unique_ptr<TempDir> marks_;
    std::unique_ptr<BackgroundProcess> holder_;
};

}  // namespace testsupport
