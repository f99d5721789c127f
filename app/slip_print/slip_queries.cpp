/*
 * Reads the slips in the print copy in Temp_Db and fills in their code names from masters in
 * Data_Db. Slip_Print_Records loads every T_URIAGE row in DNO order and then adds YOTONM and
 * HINSHUNM through Master_Name. Slip_Print_Lines loads one slip's T_URIAGES rows in EDA order and
 * turns them into Print_Line values. Blank quantities and prices become 0, and unit names are
 * looked up once per code.
 */
#include "app/slip_print/slip_queries.h"

#include <map>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {

// Table and column names go into the SQL text as given, while the code is bound as a parameter. If
// a master holds the code twice, LIMIT 1 keeps the first row.
Value Master_Name(const char* table, const char* code_column, const char* name_column, const Value& code) {
    if (Is_Blank(code)) return Null{};
    const std::string sql =
        std::string("SELECT ") + name_column + " FROM " + table + " WHERE " + code_column + " = ? LIMIT 1";
    auto rows = Data_Db().query(sql, {To_Db(code)});
    return rows.next() ? From_Db(rows.row().value(name_column)) : Value(Null{});
}

std::vector<Slip_Record> Slip_Print_Records() {
    std::vector<Slip_Record> slips;
    for (const platform::db::Row& row : Temp_Db().query("SELECT * FROM T_URIAGE ORDER BY DNO")) slips.emplace_back(row);
    // Names are added only after every slip row has been read, with one master query per code per
    // slip.
    for (Slip_Record& slip : slips) {
        slip.Set("YOTONM", Master_Name("M_YOTO", "YOTO", "YOTONM", slip["YOTO"]));
        slip.Set("HINSHUNM", Master_Name("M_HINSHU", "HINSHU", "HINSHUNM", slip["HINSHU"]));
    }
    return slips;
}

std::vector<Print_Line> Slip_Print_Lines(const Value& dno) {
    std::vector<Print_Line> lines;
    // Maps each unit code to its name for this call only, so a unit repeated across lines queries
    // M_TANI just once.
    std::map<std::string, std::string> unit_names;
    auto rows =
        Temp_Db().query("SELECT SHNAME, SU, TANI, TANKA, KIN FROM T_URIAGES WHERE DNO = ? ORDER BY EDA", {To_Db(dno)});
    for (const platform::db::Row& row : rows) {
        Print_Line line;
        line.SHNAME = Value_Text(Null_Conv(From_Db(row.value("SHNAME")), std::string()));
        line.SU = To_Long(Null_Conv(From_Db(row.value("SU")), std::int64_t{0}));
        // A missing TANI becomes "999", so it is handled like a stored 999 and TANINM stays at its
        // default.
        const std::string unit = Value_Text(Null_Conv(From_Db(row.value("TANI")), std::string("999")));
        if (unit != "999") {
            auto found = unit_names.find(unit);
            if (found == unit_names.end())
                found = unit_names
                            .emplace(unit, Value_Text(Null_Conv(Master_Name("M_TANI", "TANI", "TANINM", Value(unit)),
                                                                std::string())))
                            .first;
            line.TANINM = found->second;
        }
        line.TANKA = To_Currency(Null_Conv(From_Db(row.value("TANKA")), std::int64_t{0}));
        line.KIN = To_Currency(Null_Conv(From_Db(row.value("KIN")), std::int64_t{0}));
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace orvane
