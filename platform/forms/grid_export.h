#pragma once
// The grid's own export: a workbook file (.xlsx) with one sheet holding the
// column headers and every row of the grid, as the grid shows them.

#include <string>
#include <string_view>

namespace platform::forms {

class GridModel;

// Writes the workbook; an existing file of that name is replaced only when
// the new one is complete. Numbers go in as numbers (amounts with thousands
// separators), texts as texts, check boxes as TRUE/FALSE; hidden columns
// are left out. False when the file cannot be written or a row cannot be
// read.
bool grid_export_xlsx(GridModel& model, const std::string& file, std::string_view sheet_name);

// A sheet name the workbook format accepts: the characters []:*?/\ become
// "_", apostrophes at either end are dropped, at most 31 characters remain,
// and an empty name becomes "Sheet1".
std::string grid_sheet_name(std::string_view title);

}  // namespace platform::forms
