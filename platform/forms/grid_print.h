#pragma once
// The grid's own print-out: a page header line, the column headers and as
// many rows as fit on a page, the columns shrunk together when the sheet is
// wider than the paper. The page count is computed by the same layout as
// the print, so the count asked for beforehand is the count printed.

#include <QFont>
#include <QRectF>
#include <functional>
#include <string>
#include <vector>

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
    GridPrintLayout(const GridModel& model, const GridPrintSettings& settings, const QFont& font, QPaintDevice& device,
                    const QRectF& paper);

    int rows_per_page() const { return rows_per_page_; }
    int page_count(int rows) const;

    QRectF content;  // the paper inside the margins
    QFont header_font;
    QFont cell_font;
    double header_height = 0;  // the page header line, with its gap below
    double scale = 1;          // the table's shrink factor
    double row_height = 0;     // unscaled
    double col_header_height = 0;
    std::vector<int> columns;        // the printed columns (1-based)
    std::vector<double> col_widths;  // unscaled, one per printed column

private:
    int rows_per_page_ = 1;
};

// The pages the grid's rows take on the device's paper.
int grid_print_page_count(const GridModel& model, const GridPrintSettings& settings, const QFont& font,
                          QPrinter& printer);

// Draws rows 1 to the grid's row count on the device (a PDF file, which
// the caller hands to the spooler). `progress` is called after each page
// with (page, pages) and returns false to stop. False when stopped or when
// the device could not be drawn on.
bool grid_print(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer,
                const std::function<bool(int page, int pages)>& progress);

}  // namespace platform::forms
