/*
 * Finds the next free customer code with one UNION ALL of MAX queries per database file, and tells
 * whether a code is still named by probing the same columns one table at a time. Live_Rows covers
 * DATA.mdb, standing orders included; Archived_Rows covers OldDATA.mdb. Only the live query also
 * reads the master's own MAX(TSCD).
 */
#include "app/masters/tokuisaki_new_code.h"

#include <algorithm>
#include <optional>

#include "app/core/data/database_paths.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The tables that name a customer code, and the column that does; each
// file's index on that column answers a MAX or a lookup at once (standing
// orders, in DATA.mdb only, are few).
struct Code_Column {
    const char* table;
    const char* column;
};
constexpr Code_Column Live_Rows[] = {
    {"T_URIAGE", "CNCD"}, {"T_TEIKI", "CNCD"}, {"T_NYUKIN", "TSCD"}, {"T_SEIKYU", "TSCD"}, {"T_URIKAKE", "TSCD"},
};
constexpr Code_Column Archived_Rows[] = {
    {"T_URIAGE", "CNCD"},
    {"T_NYUKIN", "TSCD"},
    {"T_SEIKYU", "TSCD"},
    {"T_URIKAKE", "TSCD"},
};

template <std::size_t N>
std::int64_t highest_in(db::Database& file, const Code_Column (&rows)[N], std::string first = {}) {
    // With a `first` query, every table joins with " UNION ALL "; without one, the first table's
    // SELECT opens the union, e.g. "SELECT MAX(CNCD) AS CODE FROM T_URIAGE UNION ALL SELECT
    // MAX(TSCD) AS CODE FROM T_NYUKIN ...".
    std::string sql = std::move(first);
    for (const Code_Column& r : rows)
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT MAX(" + r.column + ") AS CODE FROM " + r.table;
    const std::optional<db::Value> max = file.scalar("SELECT MAX(CODE) FROM (" + sql + ")");
    // A query that returns no value counts as 0.
    return max ? To_Long(From_Db(*max)) : 0;
}

template <std::size_t N>
bool named_in(db::Database& file, const Code_Column (&rows)[N], std::int64_t code) {
    // Stops at the first table that has a row with the code.
    for (const Code_Column& r : rows)
        if (file.scalar(std::string("SELECT 1 FROM ") + r.table + " WHERE " + r.column + " = ? LIMIT 1", {code}))
            return true;
    return false;
}

}  // namespace

std::int64_t Tokuisaki_Next_Code() {
    const std::int64_t live = highest_in(Data_Db(), Live_Rows, "SELECT MAX(TSCD) AS CODE FROM M_TOKUISAKI");
    // The literal 0 keeps the result at 1 or more: both files' highest 0 gives 1; live 120 and
    // archive 135 give 136.
    return std::max<std::int64_t>({live, highest_in(OldData_Db(), Archived_Rows), 0}) + 1;
}

bool Tokuisaki_Code_Has_Rows(std::int64_t code) {
    // OldDATA.mdb is queried only when no DATA.mdb row names the code.
    return named_in(Data_Db(), Live_Rows, code) || named_in(OldData_Db(), Archived_Rows, code);
}

std::string Tokuisaki_Code_Has_Rows_Message(std::int64_t code) {
    return "得意先コード " + std::to_string(code) +
           " には以前の得意先の売上・入金・請求・月締めの記録が残っているため、新しい得意先には使えません。"
           "コードを空欄にすると、新しいコードで登録します。";
}

}  // namespace orvane
