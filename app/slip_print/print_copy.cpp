#include "app/slip_print/print_copy.h"

#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/schema/schema_tables.h"
#include "platform/db/database.h"

namespace orvane {

namespace {

namespace db = platform::db;
namespace tables = schema::tables;

constexpr const char* kSource = "PrintSource";

// The source file attached to Temp.Mdb's connection for the copy.
class Attached_Source {
public:
    Attached_Source(db::Database& temp, const std::string& file) : temp_(temp) { temp_.attach(file, kSource); }
    ~Attached_Source() {
        try {
            temp_.detach(kSource);
        } catch (...) {
            // The next attach under this name fails loudly.
        }
    }
    Attached_Source(const Attached_Source&) = delete;
    Attached_Source& operator=(const Attached_Source&) = delete;

private:
    db::Database& temp_;
};

// The table's columns by name: an upgraded file may hold them in another
// order.
std::string column_list(const schema::Table& table) {
    std::string list;
    for (const schema::Column& c : table.columns) list += (list.empty() ? "" : ", ") + schema::quoted(c.name);
    return list;
}

void copy_rows(db::Database& temp, const schema::Table& table, std::int64_t dno) {
    const std::string columns = column_list(table);
    const std::string name(table.name);
    temp.execute("INSERT INTO main." + name + " (" + columns + ") SELECT " + columns + " FROM " + kSource + "." + name +
                     " WHERE DNO = ?",
                 {dno});
}

}  // namespace

void Slip_Print_Copy(std::int64_t dno, bool archived) {
    db::Database& temp = Temp_Db();
    Attached_Source source(temp, archived ? OldData_Mdb_Path : Data_Mdb_Path);
    auto tx = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM main.T_URIAGE");
    temp.execute("DELETE FROM main.T_URIAGES");
    copy_rows(temp, tables::T_URIAGE, dno);
    copy_rows(temp, tables::T_URIAGES, dno);
    tx.commit();
}

}  // namespace orvane
