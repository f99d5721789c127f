/*
 * Joins a table definition's columns into comma-separated lists, quoted by schema::quoted, in
 * definition order. An INSERT column list and a SELECT value list built from the same table
 * therefore line up one to one.
 */
#include "app/billing/seikyu_move_columns.h"

namespace orvane {

std::string Move_Columns(const schema::Table& table) {
    std::string out;
    for (const schema::Column& c : table.columns) {
        if (!out.empty()) out += ", ";
        out += schema::quoted(c.name);
    }
    return out;
}

std::string Move_Values(const schema::Table& table, std::string_view alias,
                        const std::map<std::string_view, std::string_view>& replaced) {
    std::string out;
    for (const schema::Column& c : table.columns) {
        if (!out.empty()) out += ", ";
        if (const auto it = replaced.find(c.name); it != replaced.end())
            out += it->second;
        else
            out += std::string(alias) + "." + schema::quoted(c.name);
    }
    return out;
}

}  // namespace orvane
