/*
 * Lays the grid's rows out on a printer's paper, counts the pages of that layout, and draws them.
 * grid_print_layout builds a GridPrintLayout upright, then turned to landscape if upright is not
 * readable, and leaves the printer's orientation matching the layout it returns. grid_print_plan
 * and grid_print both start from that layout. grid_print then goes page by page: it loads the
 * page's records, draws the header line, and has PagePainter draw the column headers and rows. The
 * PagePainter reads texts and colours from the model for each cell.
 */
#include "platform/forms/grid_print.h"

#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "platform/forms/grid_model.h"

namespace platform::forms {
namespace {

// The UTF-8 bytes are converted with an explicit size, so the whole string is taken rather than
// stopping at a zero byte.
QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// This is the whole sheet in device pixels at the printer's resolution, margins included, because
// full-page mode is set first.
QRectF paper_of(QPrinter& printer) { return printer.pageLayout().fullRectPixels(printer.resolution()).toRectF(); }

}  // namespace

std::unique_ptr<GridPrintLayout> grid_print_layout(GridModel& model, const GridPrintSettings& settings,
                                                   const QFont& font, QPrinter& printer) {
    // Full-page mode puts the painter's origin at the paper's corner, matching the full-sheet
    // rectangle the layout is built on.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    auto upright = std::make_unique<GridPrintLayout>(model, settings, font, printer, paper_of(printer));
    if (upright->readable()) return upright;
    // A list wider than the paper is read across the long side, as a shop
    // turns the sheet of a wide list, rather than in letters too small.
    printer.setPageOrientation(QPageLayout::Landscape);
    auto turned = std::make_unique<GridPrintLayout>(model, settings, font, printer, paper_of(printer));
    if (turned->readable()) return turned;
    // Orientation goes back to portrait so the printer agrees with the upright layout returned,
    // which is not readable.
    printer.setPageOrientation(QPageLayout::Portrait);
    return upright;
}

GridPrintPlan grid_print_plan(GridModel& model, const GridPrintSettings& settings, const QFont& font,
                              QPrinter& printer) {
    const std::unique_ptr<GridPrintLayout> layout = grid_print_layout(model, settings, font, printer);
    GridPrintPlan plan;
    plan.readable = layout->readable();
    // Pages are counted only for a readable layout; otherwise `pages` keeps its default of 1.
    if (plan.readable) plan.pages = static_cast<int>(layout->pages(model).size());
    return plan;
}

namespace {

// Keeps references to the painter, model and layout, so all three must outlive it.
class PagePainter {
public:
    PagePainter(QPainter& painter, GridModel& model, const GridPrintLayout& layout)
        : p_(painter), model_(model), layout_(layout) {}

    void header(const std::string& text) {
        if (text.empty()) return;
        p_.setFont(layout_.header_font);
        p_.setPen(Qt::black);
        // The header text sits in the upper half of the header band at the top of the content
        // area.
        const QRectF line(layout_.content.left(), layout_.content.top(), layout_.content.width(),
                          layout_.header_height / 2);
        p_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, qtext(text));
    }

    // The table part of one page: column headers, then rows first..last.
    void table(int first, int last) {
        p_.save();
        // The table starts below the header band and is drawn in layout units, scaled to the
        // device.
        p_.translate(layout_.content.left(), layout_.content.top() + layout_.header_height);
        p_.scale(layout_.scale, layout_.scale);
        QPen pen(Qt::black);
        // The line width is at least one device pixel, or dpi/200 (600 dpi gives 3 pixels). It is
        // divided by the scale so that, once scaled, it keeps that device width.
        pen.setWidthF(std::max(1.0, p_.device()->logicalDpiX() / 200.0) / layout_.scale);
        p_.setPen(pen);
        double y = 0;
        if (layout_.col_headers) y += row(y, 0);
        for (int r = first; r <= last; ++r) y += row(y, r);
        p_.restore();
    }

private:
    // Draws row `r` (0: the column headers) from `y` down; answers its height.
    double row(double y, int r) {
        // The texts run in step with layout_.columns and col_widths, one per printed column.
        const std::vector<GridCellText> texts = layout_.row_texts(model_, r);
        const double height = layout_.row_height_for(texts);
        double x = 0;
        for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
            const double w = layout_.col_widths[i];
            cell(QRectF(x, y, w, height), layout_.columns[i], r, texts[i]);
            x += w;
        }
        return height;
    }

    void cell(const QRectF& box, int col, int r, const GridCellText& text) {
        // layout_.columns holds the grid's 1-based column numbers, hence the -1.
        const GridColumn& column = model_.columns()[static_cast<std::size_t>(col - 1)];
        // The border pen is kept so a cell's fore colour does not spill into the next borders.
        const QPen line = p_.pen();
        if (r == 0) {
            p_.fillRect(box, QColor(224, 224, 224));
        } else if (const std::optional<OleColor> back = model_.back_color(col, r)) {
            p_.fillRect(box, to_qcolor(*back));
        }
        // The border is drawn after the fill so the fill cannot cover it.
        p_.drawRect(box);
        const QRectF inner = box.adjusted(layout_.cell_padding, 0, -layout_.cell_padding, 0);
        if (r == 0) {
            lines(inner, Qt::AlignHCenter, text);
        } else if (column.kind == GridCellKind::CheckBox) {
            check_box(box, model_.checked(col, r));
        } else {
            // Text and date cells align left; every other kind aligns right.
            const Qt::Alignment align =
                column.kind == GridCellKind::Text || column.kind == GridCellKind::Date ? Qt::AlignLeft : Qt::AlignRight;
            if (const std::optional<OleColor> fore = model_.fore_color(col, r)) p_.setPen(to_qcolor(*fore));
            lines(inner, align, text);
            p_.setPen(line);
        }
    }

    // The lines of a cell's text, as a block in the middle of the cell's
    // height, each line in the font the text was set in.
    void lines(const QRectF& inner, Qt::Alignment align, const GridCellText& text) {
        p_.setFont(text.font);
        // The block of lines is centred on the cell: a cell centred at 50 with 30 of text starts
        // its first line at 35.
        double top = inner.center().y() - text.height() / 2;
        for (const QString& piece : text.lines) {
            p_.drawText(QRectF(inner.left(), top, inner.width(), text.line_height),
                        align | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            top += text.line_height;
        }
    }

    void check_box(const QRectF& box, bool on) {
        // The square is 55% of the row height and centred; on a tick, two strokes a-b-c are drawn
        // inside it.
        const double side = box.height() * 0.55;
        QRectF square(0, 0, side, side);
        square.moveCenter(box.center());
        p_.drawRect(square);
        if (!on) return;
        const QPointF a(square.left() + side * 0.2, square.top() + side * 0.5);
        const QPointF b(square.left() + side * 0.42, square.bottom() - side * 0.2);
        const QPointF c(square.right() - side * 0.15, square.top() + side * 0.2);
        p_.drawLine(a, b);
        p_.drawLine(b, c);
    }

    QPainter& p_;
    GridModel& model_;
    const GridPrintLayout& layout_;
};

}  // namespace

bool grid_print(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer,
                const std::function<bool(int page, int pages)>& progress) {
    if (!settings.job_name.empty()) printer.setDocName(qtext(settings.job_name));
    const std::unique_ptr<GridPrintLayout> layout = grid_print_layout(model, settings, font, printer);
    // Values below their readable sizes are not printed at all.
    if (!layout->readable()) return false;
    const std::vector<std::pair<int, int>> pages = layout->pages(model);
    const int count = static_cast<int>(pages.size());

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PagePainter page_painter(painter, model, *layout);
    for (int page = 1; page <= count; ++page) {
        // Every page after the first needs a new sheet; if one cannot be started, printing stops
        // with false.
        if (page > 1 && !printer.newPage()) return false;
        const auto [first, last] = pages[static_cast<std::size_t>(page - 1)];
        // Read the page's records in one go rather than window by window.
        model.for_each_row(first, last, [](int) { return true; });
        page_painter.header(settings.header);
        page_painter.table(first, last);
        // Progress is reported after the page is drawn; a false answer skips the remaining pages.
        if (progress && !progress(page, count)) return false;
    }
    return painter.end();
}

}  // namespace platform::forms
