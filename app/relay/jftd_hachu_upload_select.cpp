/*
 * Builds the upload work table in the temp database from slips read from the data database, and
 * lets a screen take a copy of that table and later restore it. Rebuilding, restoring and
 * unticking each run in their own immediate transaction. The public entry points that end in
 * Fatal_Error turn any exception into the fatal-error report. Select first returns false when
 * Data_Busy_Told accepts the error.
 */
#include "app/relay/jftd_hachu_upload_select.h"

#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/values/date_routines.h"
#include "app/relay/hachu_send.h"
#include "app/relay/hachu_upload_row.h"
#include "platform/db/database.h"
#include "platform/forms/hourglass.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The statement that writes a row of the table, its columns named.
std::string insert_of(const Hachu_Upload_Row& row) {
    // Names and marks come from the same pass over the row, and values_of walks the row in the
    // same order, so the nth "?" binds the nth value; a two-column row gives "(A, B) VALUES (?,
    // ?)".
    std::string names, marks;
    for (const auto& [name, value] : row) {
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO W_JFTD_UPLOAD (" + names + ") VALUES (" + marks + ")";
}

std::vector<db::Value> values_of(const Hachu_Upload_Row& row) {
    std::vector<db::Value> values;
    for (const auto& [name, value] : row) values.push_back(value);
    return values;
}

// The hourglass is raised only when the first row arrives and lowered only after the commit, so an
// empty result never touches it.
bool select_into_work_table(std::int64_t n) {
    db::Database& data = Data_Db();
    db::Database& temp = Temp_Db();
    db::Transaction work = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_JFTD_UPLOAD");
    const std::string today = Date_Db_Text(Today());
    bool any = false;
    const std::string sql = n != 0 ? std::string(Hachu_Slip_Select) + "WHERE T_URIAGE.UCHINO = ? ORDER BY T_URIAGE.DNO"
                                   : std::string(Hachu_Slip_Select) +
                                         "WHERE T_URIAGE.URKBN <> 0 AND T_URIAGE.SSDATE IS NULL ORDER BY T_URIAGE.DNO";
    const std::vector<db::Value> params = n != 0 ? std::vector<db::Value>{n} : std::vector<db::Value>{};
    for (const db::Row& slip : data.query(sql, params)) {
        // No events are let through while the table is being rewritten.
        if (!any) platform::forms::set_hourglass(true);
        any = true;
        const Hachu_Upload_Row row = Hachu_Upload_Row_Of(data, slip, today);
        temp.execute(insert_of(row), values_of(row));
    }
    work.commit();
    if (any) platform::forms::set_hourglass(false);
    return any;
}

}  // namespace

JFTD_Upload_Copy JFTD_Hachu_Upload_Copy() {
    JFTD_Upload_Copy copy;
    // Rows come back in rowid order, which is the order they were inserted. The column names are
    // taken from the first row, so an empty table gives a copy with no columns and no rows.
    for (const db::Row& row : Temp_Db().query("SELECT * FROM W_JFTD_UPLOAD ORDER BY rowid")) {
        if (copy.columns.empty())
            for (int i = 0; i < row.column_count(); ++i) copy.columns.push_back(row.column_name(i));
        std::vector<db::Value> values;
        for (int i = 0; i < row.column_count(); ++i) values.push_back(row.value(i));
        copy.rows.push_back(std::move(values));
    }
    return copy;
}

bool JFTD_Hachu_Upload_Put_Back(const JFTD_Upload_Copy& copy) {
    // Only the rows are compared, not the column names. Equal rows mean nothing is written and
    // false is returned.
    if (JFTD_Hachu_Upload_Copy().rows == copy.rows) return false;
    db::Database& temp = Temp_Db();
    db::Transaction put_back = temp.begin(db::TxMode::Immediate);
    temp.execute("DELETE FROM W_JFTD_UPLOAD");
    // A copy with no columns, taken from an empty table, just leaves the table emptied.
    if (!copy.columns.empty()) {
        std::string names, marks;
        for (const std::string& column : copy.columns) {
            // Unlike insert_of, the names are quoted here, since they come back from the database
            // as they stand.
            names += (names.empty() ? "\"" : ", \"") + column + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string insert = "INSERT INTO W_JFTD_UPLOAD (" + names + ") VALUES (" + marks + ")";
        for (const std::vector<db::Value>& row : copy.rows) temp.execute(insert, row);
    }
    put_back.commit();
    return true;
}

std::vector<Relay_Slip_State> JFTD_Hachu_Upload_Chosen() {
    try {
        return Hachu_Chosen_Slips(Temp_Db());
    } catch (...) {
        Fatal_Error("JFTD_Hachu_Upload_Select");
    }
}

void JFTD_Hachu_Upload_Untick(const std::vector<std::int64_t>& slips) {
    db::Database& temp = Temp_Db();
    db::Transaction untick = temp.begin(db::TxMode::Immediate);
    // Each slip number gets its own UPDATE, matched on ORDNO; a number not in the table changes
    // nothing.
    for (const std::int64_t dno : slips) temp.execute("UPDATE W_JFTD_UPLOAD SET FLG = 0 WHERE ORDNO = ?", {dno});
    untick.commit();
}

void JFTD_Hachu_Upload_Leave_Out(const std::vector<std::int64_t>& slips) {
    try {
        JFTD_Hachu_Upload_Untick(slips);
    } catch (...) {
        Fatal_Error("JFTD_Hachu_Upload_Select");
    }
}

bool JFTD_Hachu_Upload_Select(std::int64_t n) {
    try {
        return select_into_work_table(n);
    } catch (...) {
        // When Data_Busy_Told returns true, Select returns false, as if no rows had been written.
        if (Data_Busy_Told("JFTD_Hachu_Upload_Select")) return false;
        Fatal_Error("JFTD_Hachu_Upload_Select");
    }
}

}  // namespace orvane
