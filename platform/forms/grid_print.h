#pragma once
// The grid's own print-out: a page header line, the column headers and as
// many rows as fit on a page, the columns shrunk together when the sheet is
// wider than the paper. A text wider than its cell is set smaller, down to
// the smallest readable size, and below that on more lines of a taller row
// (grid_print_cell.h). A figure is never split over lines: a number column
// takes the width its widest figure needs from the text columns, and a
// figure that still does not fit is set smaller. The page count is computed
// by the same layout as the print, so the count asked for beforehand is the
// count printed.

#include <QFont>
#include <QRectF>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/grid_print_cell.h"

class QPaintDevice;
class QPrinter;

namespace platform::forms {

class GridModel;

struct GridPrintSettings {
    int margin_left = 540;  // twips
    int margin_top = 540;
    int margin_right = 540;
    int margin_bottom = 540;
    std::string abort_text;   // caption of the button that stops the print
    std::string header;       // the line at the top of every page
    bool col_headers = true;  // the column headers on every page
    std::string job_name;     // the job's name at the spooler
};

// Where everything goes on a page, in device pixels.
class GridPrintLayout {
public:
    // The smallest sizes a cell's text is printed in, in points on the
    // paper: a figure goes a little smaller rather than be split over lines,
    // and its column is widened before it goes smaller still.
    static constexpr double kSmallestTextPoints = 6.0;
    static constexpr double kSmallestFigurePoints = 5.0;
    // The share of its width a text column keeps when number columns need room.
    static constexpr double kTextColumnKeeps = 0.5;

    // Reads every row: the number columns are widened for their figures.
    GridPrintLayout(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPaintDevice& device,
                    const QRectF& paper);

    // Rows of one line each that a page holds.
    int rows_per_page() const { return rows_per_page_; }

    // How the text of a cell of the printed column `index` (0-based into
    // `columns`) is set: `figure` for a number or an amount.
    GridCellText cell_text(std::size_t index, const QString& text, bool figure = false) const;
    // The texts of row `row` (0: the column headers) as set in their cells.
    std::vector<GridCellText> row_texts(GridModel& model, int row) const;
    // The height of a row whose cells hold `texts`, unscaled: one line's
    // height, or more for a text set on more lines.
    double row_height_for(const std::vector<GridCellText>& texts) const;
    // The first and last row (1-based) of each page; one page without rows
    // (first > last) for an empty grid. Reads every row.
    std::vector<std::pair<int, int>> pages(GridModel& model) const;

    QRectF content;  // the paper inside the margins
    QFont header_font;
    QFont cell_font;
    double header_height = 0;  // the page header line, with its gap below
    double scale = 1;          // the table's shrink factor
    double row_height = 0;     // unscaled, a row of one line
    double cell_padding = 0;   // unscaled, left and right inside a cell
    bool col_headers = true;
    std::vector<int> columns;        // the printed columns (1-based)
    std::vector<double> col_widths;  // unscaled, one per printed column

private:
    // Widens the number columns whose figures would otherwise be set below
    // kSmallestFigurePoints: from room left on the paper first, then from
    // the text columns, each keeping kTextColumnKeeps of its width.
    void make_room_for_figures(GridModel& model);

    QPaintDevice& device_;
    double table_room_ = 0;  // unscaled height below the page header
    int rows_per_page_ = 1;
};

// The pages the grid's rows take on the device's paper.
int grid_print_page_count(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer);

// Draws rows 1 to the grid's row count on the device (a PDF file, which
// the caller hands to the spooler). `progress` is called after each page
// with (page, pages) and returns false to stop. False when stopped or when
// the device could not be drawn on.
bool grid_print(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer,
                const std::function<bool(int page, int pages)>& progress);

}  // namespace platform::forms
