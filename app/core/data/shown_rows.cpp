/*
 * Read runs a query once and keeps its text, parameters, the as-saved column names and the
 * resulting rows. Since runs the same query again and compares the whole result with the kept
 * rows. Again builds a fresh Shown_Rows from the same inputs. Shown_Rows_Refusal turns the outcome
 * of Since into one of the caller's two messages.
 */
#include "app/core/data/shown_rows.h"

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/core/values/text_as_saved.h"

namespace orvane {

namespace db = platform::db;

namespace {

// Column names compare case-insensitively, as the program's do.
bool named_in(const std::string& column, const std::vector<std::string>& names) {
    // Compared as QStrings ignoring case, so "tsname" matches "TSNAME".
    const QString wanted = QString::fromStdString(column);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return QString::fromStdString(name).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

std::vector<std::vector<db::Value>> Shown_Rows::rows_of(db::Database& d) const {
    std::vector<std::vector<db::Value>> rows;
    db::Rows result = d.query(sql_, params_);
    while (result.next()) {
        const db::Row& row = result.row();
        std::vector<db::Value>& values = rows.emplace_back();
        // Values of the named columns pass through Text_As_Saved, both at the first read and at
        // later ones, so tidying alone never shows as a change.
        for (int i = 0; i < row.column_count(); ++i)
            values.push_back(named_in(row.column_name(i), as_saved_) ? Text_As_Saved(row.value(i)) : row.value(i));
    }
    return rows;
}

Shown_Rows Shown_Rows::Read(db::Database& d, std::string sql, std::vector<db::Value> params,
                            std::vector<std::string> as_saved) {
    // An empty query is refused because an empty sql_ is what read() takes to mean nothing was
    // read.
    if (sql.empty()) throw std::invalid_argument("Shown_Rows: no query");
    Shown_Rows shown;
    shown.sql_ = std::move(sql);
    shown.params_ = std::move(params);
    shown.as_saved_ = std::move(as_saved);
    shown.rows_ = shown.rows_of(d);
    return shown;
}

Rows_Since Shown_Rows::Since(db::Database& d) const {
    if (!read()) throw std::logic_error("Shown_Rows: compared before anything was read");
    const std::vector<std::vector<db::Value>> now = rows_of(d);
    // The rows must match in number, order and every value. For example, a third row where two
    // were shown gives Changed, since neither side is empty.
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
    // Both Changed and Added give `changed`.
    default: return &changed;
    }
}

Shown_Rows Shown_Rows::Again(db::Database& d) const {
    if (!read()) throw std::logic_error("Shown_Rows: read again before anything was read");
    return Read(d, sql_, params_, as_saved_);
}

}  // namespace orvane
