#include "app/core/data/shown_rows.h"

#include <stdexcept>
#include <utility>

namespace orvane {

namespace db = platform::db;

std::vector<std::vector<db::Value>> Shown_Rows::rows_of(db::Database& d, const std::string& sql,
                                                        const std::vector<db::Value>& params) {
    std::vector<std::vector<db::Value>> rows;
    db::Rows result = d.query(sql, params);
    while (result.next()) {
        const db::Row& row = result.row();
        std::vector<db::Value>& values = rows.emplace_back();
        for (int i = 0; i < row.column_count(); ++i) values.push_back(row.value(i));
    }
    return rows;
}

Shown_Rows Shown_Rows::Read(db::Database& d, std::string sql, std::vector<db::Value> params) {
    if (sql.empty()) throw std::invalid_argument("Shown_Rows: no query");
    Shown_Rows shown;
    shown.rows_ = rows_of(d, sql, params);
    shown.sql_ = std::move(sql);
    shown.params_ = std::move(params);
    return shown;
}

Rows_Since Shown_Rows::Since(db::Database& d) const {
    if (!read()) throw std::logic_error("Shown_Rows: compared before anything was read");
    const std::vector<std::vector<db::Value>> now = rows_of(d, sql_, params_);
    if (now == rows_) return Rows_Since::Same;
    if (now.empty()) return Rows_Since::Gone;
    if (rows_.empty()) return Rows_Since::Added;
    return Rows_Since::Changed;
}

const std::string* Shown_Rows_Refusal(db::Database& d, const Shown_Rows* shown, const std::string& changed,
                                      const std::string& gone) {
    if (!shown) return nullptr;
    switch (shown->Since(d)) {
    case Rows_Since::Same: return nullptr;
    case Rows_Since::Gone: return &gone;
    default: return &changed;
    }
}

Shown_Rows Shown_Rows::Again(db::Database& d) const {
    if (!read()) throw std::logic_error("Shown_Rows: read again before anything was read");
    return Read(d, sql_, params_);
}

}  // namespace orvane
