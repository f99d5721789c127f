#include "app/masters/todoke_load.h"

#include <utility>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace db = platform::db;

namespace {

// A text column: trimmed, "" for Null or blank.
std::string text_of(const db::Row& r, const char* column) {
    return Value_Text(Null_Conv(From_Db(r.value(column)), std::string()));
}

void fill_record(Todoke_Record& t, const db::Row& r) {
    t.TDCD = To_Long(From_Db(r.value("TDCD")));
    t.TDNAME = text_of(r, "TDNAME");
    t.TDZIP = text_of(r, "TDZIP");
    t.TDADDR = text_of(r, "TDADDR");
    t.TDTEL1 = text_of(r, "TDTEL1");
    t.TDTEL2 = text_of(r, "TDTEL2");
    t.TDTEL3 = text_of(r, "TDTEL3");
    t.TDBIKO = text_of(r, "TDBIKO");
}

}  // namespace

bool Todoke_Is_Free(std::int64_t code) {
    // Code 0 marks a slip without a registered destination, so it is never offered as free.
    if (code == 0) return false;
    return !Data_Db().scalar("SELECT 1 FROM M_TODOKE WHERE TDCD = ?", {code}).has_value();
}

void Todoke_Load(std::int64_t code) {
    Todoke_Rec_Clear();
    // At most one row is copied; the loop stops after the first.
    for (const db::Row& r : Data_Db().query("SELECT * FROM M_TODOKE WHERE TDCD = ?", {code})) {
        fill_record(Todoke_Rec, r);
        Todoke_Rec.Found = -1;
        break;
    }
}

void Todoke_Load_By_Tel(const std::string& tel1, const std::string& tel2, const std::string& tel3) {
    Todoke_Rec_Clear();
    std::string where;
    std::vector<db::Value> params;
    const std::pair<const char*, const std::string*> parts[] = {
        {"TDTEL1", &tel1}, {"TDTEL2", &tel2}, {"TDTEL3", &tel3}};
    for (const auto& [column, part] : parts) {
        // An empty part adds no condition. With all three empty, the WHERE is empty and the query
        // reads every destination, so a master of exactly one destination loads it and any larger
        // one loads nothing.
        if (part->empty()) continue;
        where += where.empty() ? " WHERE " : " AND ";
        where += std::string(column) + " = ?";
        params.emplace_back(*part);
    }

    // Two rows are enough to know that the number is not one destination's.
    db::Rows rows = Data_Db().query("SELECT * FROM M_TODOKE" + where + " LIMIT 2", params);
    if (!rows.next()) return;
    Todoke_Record loaded = Todoke_Rec;
    fill_record(loaded, rows.row());
    if (rows.next()) return;  // several destinations: none is meant
    loaded.Found = -1;
    Todoke_Rec = loaded;
}

}  // namespace orvane
