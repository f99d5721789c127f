/*
 * Builds List_Query values whose SQL text is fixed apart from optional AND clauses, each user
 * value bound as a parameter.
 */
#include "app/masters/zip_list_query.h"

namespace orvane {

List_Query Zip_City_List_Query(const std::string& prefecture) {
    return {"SELECT SHI FROM M_ZIP WHERE KEN = ? GROUP BY SHI, S ORDER BY S, SHI", {prefecture}};
}

List_Query Zip_Town_List_Query(const std::string& prefecture, const std::string& city, const std::string& initial) {
    List_Query q{"SELECT ZIP, MACHI, ADDR, S, M FROM M_ZIP WHERE KEN = ?", {prefecture}};
    // Parameters are appended in the order of their clauses, the initial before the city, so each
    // value meets its ?.
    if (!initial.empty()) {
        q.sql += " AND K = ?";
        q.params.emplace_back(initial);
    }
    if (!city.empty()) {
        q.sql += " AND SHI = ?";
        q.params.emplace_back(city);
    }
    // Grouping by every selected column drops duplicate rows.
    q.sql += " GROUP BY ZIP, MACHI, ADDR, S, M ORDER BY S, M";
    return q;
}

}  // namespace orvane
