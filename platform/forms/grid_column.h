#pragma once
// One column of the grid: its header, the result column it is bound to,
// its width and what kind of cell it shows.

#include <optional>
#include <string>
#include <utility>

#include "platform/forms/colors.h"

namespace platform::forms {

enum class GridCellKind {
    Text,      // the value as it is
    Number,    // a number, plain decimal, right-aligned
    Amount,    // a number with thousands separators ("1,234,567"), right-aligned
    Date,      // a date as the query gives it ("09/12/05"), left-aligned
    CheckBox,  // a check box: any value other than 0, "" or Null is ticked
};

struct GridColumn {
    GridColumn() = default;
    GridColumn(std::string header_text, std::string bound_field, double char_width,
               GridCellKind cell_kind = GridCellKind::Text, std::optional<OleColor> back = std::nullopt)
        : header(std::move(header_text)),
          field(std::move(bound_field)),
          width(char_width),
          kind(cell_kind),
          back_color(back) {}

    std::string header;
    // The result column the cells show (compared without regard to case);
    // empty for a column that code fills.
    std::string field;
    // In the grid's character units: the width of a digit of the grid's font.
    double width = 8.0;
    GridCellKind kind = GridCellKind::Text;
    // The background of the whole column, unless a row or cell colour is set.
    std::optional<OleColor> back_color;
    bool hidden = false;
    // The user cannot tick or clear the column's check boxes (code can).
    bool locked = false;
    // Whether filling a cell of this column from the data control raises the
    // grid's data-fill event.
    bool fill_event = true;
};

}  // namespace platform::forms
