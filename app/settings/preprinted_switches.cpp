/*
 * Reads and writes the first row of M_SYSTEM_NOHINSHO, converting each column in
 * Preprinted_Switch_Columns with Flag_Invert between its stored and shown forms. Loading gives
 * nothing for an empty table. Saving updates the first row by rowid, or inserts a row when the
 * table is empty. The SELECT, UPDATE and INSERT column lists and the bound values are all built
 * from the same array, so columns and values stay in the same order.
 */
#include "app/settings/preprinted_switches.h"

#include <optional>
#include <utility>

#include "app/core/values/value_routines.h"
#include "app/settings/settings_refused.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

std::string column_list() {
    std::string list;
    // Joins the names with ", " and puts no separator before the first, e.g. "TD_PRINT1,
    // CN_PRINT1, ...".
    for (const char* column : Preprinted_Switch_Columns) list += (list.empty() ? "" : ", ") + std::string(column);
    return list;
}

std::vector<db::Value> stored_values(const Preprinted_Switches& shown) {
    std::vector<db::Value> values;
    // Values follow the order of `shown`, which is the order of Preprinted_Switch_Columns.
    for (int flag : shown) values.emplace_back(std::int64_t{Flag_Invert(flag)});
    return values;
}

}  // namespace

std::optional<Preprinted_Switches> Preprinted_Switches_Load(db::Database& d) {
    // ORDER BY rowid LIMIT 1 picks the same first row that the save's UPDATE targets.
    db::Rows rows = d.query("SELECT " + column_list() + " FROM M_SYSTEM_NOHINSHO ORDER BY rowid LIMIT 1");
    if (!rows.next()) return std::nullopt;
    Preprinted_Switches shown{};
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = Flag_Invert(static_cast<int>(rows.row().integer(Preprinted_Switch_Columns[i])));
    return shown;
}

Shown_Rows Preprinted_Switches_As_Shown_Read(db::Database& d) {
    return Shown_Rows::Read(d, "SELECT " + column_list() + " FROM M_SYSTEM_NOHINSHO ORDER BY rowid LIMIT 1", {});
}

void Preprinted_Switches_Save(db::Database& d, const Preprinted_Switches& shown, Shown_Rows* as_shown) {
    const std::vector<db::Value> values = stored_values(shown);
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    // The check runs inside the immediate transaction and before any write, so a refused save
    // writes nothing.
    if (as_shown && as_shown->Since(d) != Rows_Since::Same) throw Settings_Refused(Preprinted_Switches_Changed_Message);
    if (d.scalar("SELECT 1 FROM M_SYSTEM_NOHINSHO LIMIT 1")) {
        std::string assignments;
        for (const char* column : Preprinted_Switch_Columns)
            assignments += (assignments.empty() ? "" : ", ") + std::string(column) + " = ?";
        d.execute("UPDATE M_SYSTEM_NOHINSHO SET " + assignments +
                      " WHERE rowid = (SELECT rowid FROM M_SYSTEM_NOHINSHO ORDER BY rowid LIMIT 1)",
                  values);
    } else {
        // Fourteen placeholders, one for each entry of Preprinted_Switch_Columns.
        d.execute(
            "INSERT INTO M_SYSTEM_NOHINSHO (" + column_list() + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }
    std::optional<Shown_Rows> stored;
    // Read again inside the transaction so it sees exactly what this save wrote. It is assigned
    // only after the commit, so a failing commit leaves the caller's copy unchanged.
    if (as_shown) stored = as_shown->Again(d);
    tx.commit();
    if (stored) *as_shown = std::move(*stored);
}

}  // namespace orvane
