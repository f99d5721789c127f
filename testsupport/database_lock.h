#pragma once
// Another clerk's program holding a database file: a second process (Python's
// sqlite3 module, an independent user of the file) takes SQLite's exclusive
// lock and keeps it until release() or the object goes. Every reader and
// writer of the file meanwhile meets a busy database.

#include <filesystem>
#include <memory>

namespace testsupport {

class BackgroundProcess;
class TempDir;

class HeldDatabaseLock {
public:
    // Returns once the lock is held; std::runtime_error when it cannot be had.
    explicit HeldDatabaseLock(const std::filesystem::path& database);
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
