#pragma once
// Another clerk's program holding a database file: a second process (Python's
// sqlite3 module, an independent user of the file) takes a lock of SQLite's
// and keeps it until release() or the object goes. With the write lock (a
// clerk in the middle of a save) every writer meanwhile meets a busy
// database while readers go on; with the exclusive lock readers do too.

#include <filesystem>
#include <memory>

namespace testsupport {

class BackgroundProcess;
class TempDir;

class HeldDatabaseLock {
public:
    enum class Kind { Write, Exclusive };

    // Returns once the lock is held; std::runtime_error when it cannot be had.
    explicit HeldDatabaseLock(const std::filesystem::path& database, Kind kind = Kind::Write);
    ~HeldDatabaseLock();
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    // Lets go of the lock (rolling back) and waits for the holder to end.
    void release();

private:
    std::unique_ptr<TempDir> marks_;
    std::unique_ptr<BackgroundProcess> holder_;
};

}  // namespace testsupport
