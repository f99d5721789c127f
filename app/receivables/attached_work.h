#pragma once
// The work file Temp.Mdb attached to the live file's connection for one
// unit of work, beside the archive (Attached_Archive), so that the month-end
// close writes its work table, the balance rows, the archive and the
// settings as one transaction over the three files. Statements name the
// work tables "Work.TABLE".

namespace platform::db {
class Database;
}

namespace orvane {

class Attached_Work {
public:
    static constexpr const char* Schema = "Work";

    // Attaches Temp_Mdb_Path (DbError when it cannot be attached).
    explicit Attached_Work(platform::db::Database& live);
    // Detaches it again however the work ended.
    ~Attached_Work();
    Attached_Work(const Attached_Work&) = delete;
    Attached_Work& operator=(const Attached_Work&) = delete;

private:
    platform::db::Database& live_;
};

}  // namespace orvane
