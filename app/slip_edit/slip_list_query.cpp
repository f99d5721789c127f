#include "app/slip_edit/slip_list_query.h"

#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/values/value_routines.h"
#include "app/masters/like_pattern.h"
#include "app/receivables/archive_reader.h"
#include "app/receivables/filter_conditions.h"
#include "platform/db/database.h"
#include "platform/forms/grid_data_control.h"

namespace orvane {

namespace db = platform::db;

namespace {

bool typed(const std::string& text) { return !Is_Blank(Value(text)); }

// The conditions in the order of the filters; each names the slip as T, so
// they apply alike to both files.
Filter_Conditions conditions_of(const Slip_List_Filters& f) {
    Filter_Conditions c;
    if (typed(f.Dno)) c.add("T.DNO = ?", To_Long(Value(f.Dno)));
    if (f.Urkbn != Filter_All)
        c.add("T.URKBN IN (SELECT M_URKBN.URKBN FROM main.M_URKBN WHERE M_URKBN.URKBNNM = ?)", f.Urkbn);
    if (typed(f.Year)) {
        // A range of the stored text, which the date index can serve.
        const std::int64_t year = To_Long(Value(f.Year)) + 2000;
        c.add("T.HTDATE >= ?", std::to_string(year));
        c.add("T.HTDATE < ?", std::to_string(year + 1));
    }
    if (typed(f.Month)) c.add("CAST(substr(T.HTDATE, 6, 2) AS INTEGER) = ?", To_Long(Value(f.Month)));
    if (typed(f.Day)) c.add("CAST(substr(T.HTDATE, 9, 2) AS INTEGER) = ?", To_Long(Value(f.Day)));
    if (typed(f.Cncd)) c.add("T.CNCD = ?", To_Long(Value(f.Cncd)));
    if (typed(f.Cnname)) c.add(Like_Condition("T.CNNAME"), Like_Contains(f.Cnname));
    if (typed(f.Tdname)) c.add(Like_Condition("T.TDNAME"), Like_Contains(f.Tdname));
    if (typed(f.Hinmei)) c.add(Like_Condition("T.HINMEI"), Like_Contains(f.Hinmei));
    if (f.Kshoho == Slip_List_Kshoho::Cash) c.add("T.KSHOHO = 0");
    if (f.Kshoho == Slip_List_Kshoho::Credit) c.add("T.KSHOHO = 1");
    return c;
}

// The rows of one file. The live file's credit slips of a closed month may
// no longer change; nothing in the archive may.
std::string rows_of(const std::string& file, bool archive, bool with_state, const Filter_Conditions& c) {
    const std::string rd = archive      ? "1"
                           : with_state ? "CASE WHEN T.KSHOHO = 1 AND substr(T.HTDATE, 1, 7) <= ? THEN 1 ELSE 0 END"
                                        : "0";
    return "SELECT T.DNO, K.URKBNNM, replace(substr(T.HTDATE, 1, 10), '-', '/') AS HTDATE_TEXT, T.CNCD, T.CNNAME, "
           "T.TDNAME, T.HINMEI, T.TOTAL, T.URKBN, " +
           rd + " AS RD, T.SORT1 FROM " + file + ".T_URIAGE AS T LEFT JOIN main.M_URKBN AS K ON K.URKBN = T.URKBN" +
           c.where_clause();
}

std::string count_of(const std::string& file, const Filter_Conditions& c) {
    return "(SELECT count(*) FROM " + file + ".T_URIAGE AS T" + c.where_clause() + ")";
}

void append(std::vector<db::Value>& to, const std::vector<db::Value>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

List_Query Slip_List_Query(const Slip_List_Filters& filters, std::optional<Date> closed_month) {
    const Filter_Conditions c = conditions_of(filters);
    const std::string archive = Attached_Archive::Schema;
    const bool with_state = closed_month.has_value();
    List_Query q;
    const auto add_live = [&] {
        // "yyyy-mm" of the closed month, compared with the delivery date's.
        if (with_state) q.params.push_back(Date_Db_Text(*closed_month).substr(0, 7));
        append(q.params, c.params());
    };
    switch (filters.Rows) {
    case Slip_List_Rows::Current:
        q.sql = rows_of("main", false, with_state, c) + " ORDER BY T.SORT1 DESC, T.DNO";
        add_live();
        q.count_sql = "SELECT " + count_of("main", c);
        q.count_params = c.params();
        break;
    case Slip_List_Rows::Archive:
        q.sql = rows_of(archive, true, with_state, c) + " ORDER BY T.SORT1 DESC, T.DNO";
        q.params = c.params();
        q.count_sql = "SELECT " + count_of(archive, c);
        q.count_params = c.params();
        break;
    case Slip_List_Rows::All:
        // Each file in the list's order, merged: no sort of the whole.
        q.sql = rows_of("main", false, with_state, c) + " UNION ALL " + rows_of(archive, true, with_state, c) +
                " ORDER BY SORT1 DESC, DNO";
        add_live();
        append(q.params, c.params());
        q.count_sql = "SELECT " + count_of("main", c) + " + " + count_of(archive, c);
        q.count_params = c.params();
        append(q.count_params, c.params());
        break;
    }
    return q;
}

void Slip_List_Connection_Prepare(platform::forms::GridDataControl& data) {
    // 64 MiB a file at most, taken only as pages are read: the list's index
    // of some hundred thousand slips fits whole.
    const std::string cache = ".cache_size = -65536";
    data.database().execute_script("PRAGMA main" + cache);
    Attach_Archive_For_Reading(data);
    data.database().execute_script("PRAGMA " + std::string(Attached_Archive::Schema) + cache);
}

}  // namespace orvane
