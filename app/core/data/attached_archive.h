#pragma once
// The archive OldDATA.mdb attached to the live file's connection for one
// unit of work, so that a change to both files commits or rolls back as
// one transaction. Statements name the archive's tables "OldData.TABLE".
// Every change that spans both files attaches the archive through this
// helper, never with an ATTACH of its own.

namespace platform::db {
class Database;
}

namespace orvane {

class Attached_Archive {
public:
    static constexpr const char* Schema = "OldData";

    // Attaches OldData_Mdb_Path (DbError when it cannot be attached).
    explicit Attached_Archive(platform::db::Database& live);
    // Detaches it again however the work ended.
    ~Attached_Archive();
    Attached_Archive(const Attached_Archive&) = delete;
    Attached_Archive& operator=(const Attached_Archive&) = delete;

private:
    platform::db::Database& live_;
};

}  // namespace orvane
