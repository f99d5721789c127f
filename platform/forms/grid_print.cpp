#include "platform/forms/grid_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/forms/fit_label.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/twips.h"

namespace platform::forms {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A font of the same face at a size in points, measured on the device.
QFont sized(const QFont& base, double points, bool bold = false) {
    QFont f(base);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

double twips_on(const QPaintDevice& device, int twips) {
    return static_cast<double>(twips) * device.logicalDpiX() / kTwipsPerInch;
}

QRectF paper_of(QPrinter& printer) { return printer.pageLayout().fullRectPixels(printer.resolution()).toRectF(); }

}  // namespace

GridPrintLayout::GridPrintLayout(const GridModel& model, const GridPrintSettings& settings, const QFont& font,
                                 QPaintDevice& device, const QRectF& paper) {
    content = paper.adjusted(twips_on(device, settings.margin_left), twips_on(device, settings.margin_top),
                             -twips_on(device, settings.margin_right), -twips_on(device, settings.margin_bottom));

    header_font = sized(font, 10.5);
    cell_font = sized(font, 9);
    const QFontMetricsF header_metrics(header_font, &device);
    const QFontMetricsF cell_metrics(cell_font, &device);
    header_height = settings.header.empty() ? 0 : header_metrics.height() * 2;

    // Widths are given in digits of the grid's font, as on the screen.
    const double digit = cell_metrics.horizontalAdvance(QLatin1Char('0'));
    double table_width = 0;
    const std::vector<GridColumn>& cols = model.columns();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].hidden) continue;
        columns.push_back(static_cast<int>(c) + 1);
        col_widths.push_back(std::max(cols[c].width, 1.0) * digit + digit);
        table_width += col_widths.back();
    }
    row_height = cell_metrics.height() * 1.5;
    col_header_height = settings.col_headers ? row_height : 0;
    scale = table_width > content.width() && table_width > 0 ? content.width() / table_width : 1.0;

    const double table_room = (content.height() - header_height) / scale - col_header_height;
    rows_per_page_ = std::max(1, static_cast<int>(std::floor(table_room / row_height)));
}

int GridPrintLayout::page_count(int rows) const {
    if (rows <= 0) return 1;  // the headers alone
    return (rows + rows_per_page_ - 1) / rows_per_page_;
}

int grid_print_page_count(const GridModel& model, const GridPrintSettings& settings, const QFont& font,
                          QPrinter& printer) {
    printer.setFullPage(true);
    const GridPrintLayout layout(model, settings, font, printer, paper_of(printer));
    return layout.page_count(model.max_rows());
}

namespace {

class PagePainter {
public:
    PagePainter(QPainter& painter, GridModel& model, const GridPrintLayout& layout)
        : p_(painter), model_(model), layout_(layout) {}

    void header(const std::string& text) {
        if (text.empty()) return;
        p_.setFont(layout_.header_font);
        p_.setPen(Qt::black);
        const QRectF line(layout_.content.left(), layout_.content.top(), layout_.content.width(),
                          layout_.header_height / 2);
        p_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, qtext(text));
    }

    // The table part of one page: column headers, then rows first..last.
    void table(int first, int last) {
        p_.save();
        p_.translate(layout_.content.left(), layout_.content.top() + layout_.header_height);
        p_.scale(layout_.scale, layout_.scale);
        p_.setFont(layout_.cell_font);
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, p_.device()->logicalDpiX() / 200.0) / layout_.scale);
        p_.setPen(pen);
        double y = 0;
        if (layout_.col_header_height > 0) {
            row(y, layout_.col_header_height, 0);
            y += layout_.col_header_height;
        }
        for (int r = first; r <= last; ++r, y += layout_.row_height) row(y, layout_.row_height, r);
        p_.restore();
    }

private:
    void row(double y, double height, int r) {
        double x = 0;
        for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
            const double w = layout_.col_widths[i];
            cell(QRectF(x, y, w, height), layout_.columns[i], r);
            x += w;
        }
    }

    void cell(const QRectF& box, int col, int r) {
        const GridColumn& column = model_.columns()[static_cast<std::size_t>(col - 1)];
        const QPen line = p_.pen();
        if (r == 0) {
            p_.fillRect(box, QColor(224, 224, 224));
        } else if (const std::optional<OleColor> back = model_.back_color(col, r)) {
            p_.fillRect(box, to_qcolor(*back));
        }
        p_.drawRect(box);
        const double pad = box.height() / 6;
        const QRectF inner = box.adjusted(pad, 0, -pad, 0);
        if (r == 0) {
            p_.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, qtext(column.header));
        } else if (column.kind == GridCellKind::CheckBox) {
            check_box(box, model_.checked(col, r));
        } else {
            const Qt::Alignment align = column.kind == GridCellKind::Text ? Qt::AlignLeft : Qt::AlignRight;
            if (const std::optional<OleColor> fore = model_.fore_color(col, r)) p_.setPen(to_qcolor(*fore));
            whole_text(inner, align, qtext(model_.text(col, r).value_or(std::string())));
            p_.setPen(line);
        }
    }

    // A text wider than its cell is drawn smaller: an amount that lost its
    // leading digits to the cell's edge would read as a smaller amount.
    void whole_text(const QRectF& inner, Qt::Alignment align, const QString& text) {
        const QFont cell_font = p_.font();
        p_.setFont(font_fitting(cell_font, text, static_cast<int>(std::floor(inner.width())), p_.device()));
        p_.drawText(inner, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p_.setFont(cell_font);
    }

    void check_box(const QRectF& box, bool on) {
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
    printer.setFullPage(true);
    if (!settings.job_name.empty()) printer.setDocName(qtext(settings.job_name));
    const GridPrintLayout layout(model, settings, font, printer, paper_of(printer));
    const int rows = model.max_rows();
    const int pages = layout.page_count(rows);

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PagePainter page_painter(painter, model, layout);
    int first = 1;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1 && !printer.newPage()) return false;
        const int last = std::min(rows, first + layout.rows_per_page() - 1);
        // Read the page's records in one go rather than window by window.
        model.for_each_row(first, last, [](int) { return true; });
        page_painter.header(settings.header);
        page_painter.table(first, last);
        first = last + 1;
        if (progress && !progress(page, pages)) return false;
    }
    return painter.end();
}

}  // namespace platform::forms
