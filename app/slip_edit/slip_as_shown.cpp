/*
 * Reads a slip's header and lines as they were shown. At write time it compares them with the
 * stored rows through Shown_Rows::Since, then checks the archive and the closed month, and picks
 * which Slip_Refused message to raise. The header query is built once from the schema and leaves
 * out three relay columns.
 */
#include "app/slip_edit/slip_as_shown.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/schema/schema_tables.h"
#include "app/slip_entry/slip_check_rules.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Every column of the header but those only the relay client writes.
const std::string& header_sql() {
    // Built on first use from T_URIAGE's schema columns. For example, columns DNO, CDNO and HTDATE
    // give a select of DNO and HTDATE only, joined by commas.
    static const std::string sql = [] {
        static const std::set<std::string_view> relay_result{"CDNO", "KAIJI", "SSDATE"};
        std::string columns;
        for (const schema::Column& c : schema::tables::T_URIAGE.columns)
            if (!relay_result.contains(c.name)) columns += (columns.empty() ? "" : ", ") + schema::quoted(c.name);
        return "SELECT " + columns + " FROM T_URIAGE WHERE DNO = ?";
    }();
    return sql;
}

constexpr const char* Lines_Sql = "SELECT * FROM T_URIAGES WHERE DNO = ? ORDER BY EDA";

bool in_archive(std::int64_t dno) {
    // With no archive path set, the archive is never opened and the slip counts as not archived.
    return !OldData_Mdb_Path.empty() && OldData_Db().scalar("SELECT 1 FROM T_URIAGE WHERE DNO = ?", {dno});
}

}  // namespace

bool Slip_In_Closed_Month_Now(db::Database& data, std::int64_t dno) {
    const Date closed = Closed_Month_Now(data);
    // The loop returns on the first row. No row, meaning no such slip, falls through to false.
    for (const db::Row& r : data.query("SELECT KSHOHO, HTDATE FROM T_URIAGE WHERE DNO = ?", {dno})) {
        if (r.integer("KSHOHO") != 1) return false;
        const std::optional<Date> delivered = Date_From_Db_Text(r.text("HTDATE"));
        return delivered && In_Closed_Month(*delivered, closed);
    }
    return false;
}

Slip_As_Shown Slip_As_Shown_Read(db::Database& data, std::int64_t dno) {
    // The key is copied for the header read and then moved into the lines read.
    std::vector<db::Value> key(1, db::Value(dno));
    Slip_As_Shown shown;
    shown.header = Shown_Rows::Read(data, header_sql(), key);
    shown.lines = Shown_Rows::Read(data, Lines_Sql, std::move(key));
    return shown;
}

void Slip_Refuse_Changed_Since(db::Database& data, std::int64_t dno, const Slip_As_Shown& shown,
                               const std::string& corrected, const std::string& gone) {
    const Rows_Since header = shown.header.Since(data);
    // A slip gone from the data file is told apart first: one now in the archive gets the archived
    // message, and any other gets the caller's deleted message.
    if (header == Rows_Since::Gone)
        throw Slip_Refused(in_archive(dno) ? std::string(Slip_Archived_Since_Message) : gone);
    if (header != Rows_Since::Same || shown.lines.Since(data) != Rows_Since::Same) throw Slip_Refused(corrected);
    if (Slip_In_Closed_Month_Now(data, dno)) throw Slip_Refused(Slip_Month_Closed_Message);
}

}  // namespace orvane
