#pragma once
// Where the grid's print-out puts everything on a page: a page header line,
// the column headers and as many rows as fit, the columns shrunk together
// when the sheet is wider than the paper. A text wider than its cell is set
// smaller, down to the smallest readable size, and below that on more lines
// of a taller row (grid_print_cell.h), whatever it looks like. A figure (a
// number, an amount or a date of their columns) is never split over lines:
// its column takes the width its widest figure needs at the smallest figure
// size from the columns of wrapping text. The page count comes from the
// same layout as the print, so the count asked for beforehand is the count
// printed.

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/grid_print_cell.h"

class QPaintDevice;

namespace platform::forms {

class GridModel;
struct GridColumn;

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

// Whether the column's cells hold figures: numbers, amounts and dates.
bool is_figure_column(const GridColumn& column);

// Where everything goes on a page, in device pixels.
class GridPrintLayout {
public:
    // The smallest sizes a cell's value is printed in, in points on the
    // paper: a text goes onto more lines below its size, a figure (which
    // never does) a little smaller, and its column is widened for it.
    static constexpr double kSmallestTextPoints = 6.0;
    static constexpr double kSmallestFigurePoints = 5.0;
    // The share of its width a text column keeps when figure columns need room.
    static constexpr double kTextColumnKeeps = 0.5;

    // Reads every row once, unless the table is shrunk so far that its
    // texts cannot be read at all: the figure columns are widened for their
    // figures, and the texts that may need more than one line are kept for
    // the pages.
    GridPrintLayout(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPaintDevice& device,
                    const QRectF& paper);

    // Whether every value prints at or above its smallest size: the table
    // is not shrunk below the smallest text size, and every figure column
    // got the width its figures need.
    bool readable() const { return texts_readable_ && figures_fit_; }

    // Rows of one line each that a page holds.
    int rows_per_page() const { return rows_per_page_; }

    // How the text of a cell of the printed column `index` (0-based into
    // `columns`) is set: `figure` for a value of a figure column.
    GridCellText cell_text(std::size_t index, const QString& text, bool figure = false) const;
    // The texts of row `row` (0: the column headers) as set in their cells.
    std::vector<GridCellText> row_texts(GridModel& model, int row) const;
    // The height of a row whose cells hold `texts`, unscaled: one line's
    // height, or more for a text set on more lines.
    double row_height_for(const std::vector<GridCellText>& texts) const;
    // The first and last row (1-based) of each page of the rows as they were
    // read when the layout was made (only a readable layout reads them);
    // one page without rows (first > last) for an empty grid.
    std::vector<std::pair<int, int>> pages(const GridModel& model) const;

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
    // A text wider than the narrowest its column may become: its row may
    // need more than one line.
    struct LongText {
        int row;
        std::size_t index;  // into `columns`
        QString text;
    };

    // Reads every row: what each figure column lacks for its widest figure
    // at kSmallestFigurePoints, and the long texts.
    std::vector<double> read_rows(GridModel& model);
    // Widens the figure columns by what they lack: from room left on the
    // paper first, then from the text columns, each keeping
    // kTextColumnKeeps of its width.
    void make_room_for_figures(const GridModel& model, const std::vector<double>& lacking);
    // The height of a row holding these texts in their columns, as
    // row_height_for the texts set.
    double height_of(const std::vector<std::pair<std::size_t, QString>>& texts) const;
    const GridColumn& column_of(const GridModel& model, std::size_t index) const;

    QPaintDevice& device_;
    QFontMetricsF cell_metrics_;
    double table_room_ = 0;  // unscaled height below the page header
    // The unscaled sizes in points that print at kSmallestTextPoints and
    // kSmallestFigurePoints or, for the font's whole pixels, a hair above.
    double smallest_text_ = 0;
    double smallest_figure_ = 0;
    int rows_per_page_ = 1;
    bool texts_readable_ = true;
    bool figures_fit_ = true;
    int rows_ = 0;                      // the rows read
    std::vector<LongText> long_texts_;  // in row order
};

}  // namespace platform::forms
