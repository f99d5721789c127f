#pragma once
// The grid's own print-out: the layout (grid_print_layout.h) on the paper
// of the printer, turned to landscape when only that keeps every value at a
// readable size, its page count asked beforehand and its pages drawn.

#include <QFont>
#include <functional>
#include <memory>

#include "platform/forms/grid_print_layout.h"

class QPrinter;

namespace platform::forms {

class GridModel;

// The layout of the grid's rows on `printer`'s paper: upright when that
// holds every value at a readable size, else turned (the printer's page is
// turned with it) when that does; else upright and not readable, which the
// print refuses.
std::unique_ptr<GridPrintLayout> grid_print_layout(GridModel& model, const GridPrintSettings& settings,
                                                   const QFont& font, QPrinter& printer);

// What the print-out of the grid's rows will be on a printer's paper.
struct GridPrintPlan {
    int pages = 1;
    bool readable = true;  // false: not printed, the paper is too small
};

GridPrintPlan grid_print_plan(GridModel& model, const GridPrintSettings& settings, const QFont& font,
                              QPrinter& printer);

// Draws rows 1 to the grid's row count on the device (a PDF file, which
// the caller hands to the spooler). `progress` is called after each page
// with (page, pages) and returns false to stop. False when stopped, when
// the paper cannot hold the values at a readable size (nothing drawn), or
// when the device could not be drawn on.
bool grid_print(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer,
                const std::function<bool(int page, int pages)>& progress);

}  // namespace platform::forms
