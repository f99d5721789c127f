#pragma once
// The column lists with which the invoice commit and its cancel move rows
// between DATA.mdb and the attached archive. Rows are always copied by
// column name, never positionally: an upgraded file can hold the same table
// with its columns in another order.

#include <map>
#include <string>
#include <string_view>

#include "app/core/schema/table_definition.h"

namespace orvane {

// "DNO", "EDA", ... of the table, quoted, in the order of its definition.
std::string Move_Columns(const schema::Table& table);

// The same columns as a select list on `alias` ("s.DNO, s.EDA, ..."), with
// the expression of `replaced` standing in the place of a column named there
// ("?" for a bound value, "NULL", "0").
std::string Move_Values(const schema::Table& table, std::string_view alias,
                        const std::map<std::string_view, std::string_view>& replaced = {});

}  // namespace orvane
