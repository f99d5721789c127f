#pragma once
// How a text is set in a cell of the grid's print-out: in the cell's font
// when it fits on one line; else in a smaller size of that font, but never
// below the smallest readable size; a text still too wide is wrapped at
// that size onto as many lines as it needs, for a taller row. A figure is
// never wrapped: each piece alone would read as another number. Nothing is
// cut, and nothing reaches past the cell's width.

#include <QFont>
#include <QString>
#include <vector>

class QPaintDevice;

namespace platform::forms {

struct GridCellText {
    QFont font;
    std::vector<QString> lines;  // at least one (an empty text is one empty line)
    double line_height = 0;      // in the device's units
    double height() const { return line_height * static_cast<double>(lines.size()); }
};

// The text a cell's value is printed as, which is what the layout measures
// and the page draws: a cell is set on lines of its own making, so the
// value is set on one line (one_line_text.h: each line break, tab or other
// blank one space).
QString grid_print_text(const QString& value);

// The size in points `font` is drawn at on `device`: fonts are made in
// whole device pixels, the size in pixels rounded to the nearest.
double drawn_points(const QFont& font, const QPaintDevice& device);

// The least size in points at or above `points` that `device` draws at
// `points` or more, the pixels rounded up rather than to the nearest.
double points_not_below(double points, const QPaintDevice& device);

// Sets `text` for a cell `width` units wide on `device` (as the table is
// laid out, before it is scaled), in `font` or down to `smallest_points`.
GridCellText set_grid_cell_text(const QString& text, const QFont& font, double width, double smallest_points,
                                const QPaintDevice& device);

// Sets a figure (a number, an amount, a date) on one line: in `font` when
// it fits, else down to `smallest_points`, and smaller still when it must.
GridCellText set_grid_figure_text(const QString& text, const QFont& font, double width, double smallest_points,
                                  const QPaintDevice& device);

}  // namespace platform::forms
