#include "platform/forms/grid_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>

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

GridPrintLayout::GridPrintLayout(GridModel& model, const GridPrintSettings& settings, const QFont& font,
                                 QPaintDevice& device, const QRectF& paper)
    : col_headers(settings.col_headers), device_(device) {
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
    cell_padding = row_height / 6;
    scale = table_width > content.width() && table_width > 0 ? content.width() / table_width : 1.0;

    table_room_ = (content.height() - header_height) / scale;
    const double one_line_rows = table_room_ - (col_headers ? row_height : 0);
    rows_per_page_ = std::max(1, static_cast<int>(std::floor(one_line_rows / row_height)));
    make_room_for_figures(model);
}

namespace {

bool is_number_column(const GridColumn& column) {
    return column.kind == GridCellKind::Number || column.kind == GridCellKind::Amount;
}

}  // namespace

void GridPrintLayout::make_room_for_figures(GridModel& model) {
    // What each printed column lacks for its widest figure at the smallest
    // figure size (the table is drawn scaled: a size on the paper is that
    // much larger here).
    const QFontMetricsF smallest(sized(cell_font, kSmallestFigurePoints / scale), &device_);
    std::vector<double> lacking(columns.size(), 0.0);
    model.for_each_row(1, model.max_rows(), [&](int r) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!is_number_column(model.columns()[static_cast<std::size_t>(columns[i] - 1)])) continue;
            const double need =
                smallest.horizontalAdvance(qtext(model.text(columns[i], r).value_or(std::string()))) + 2 * cell_padding;
            lacking[i] = std::max(lacking[i], std::ceil(need - col_widths[i]));
        }
        return true;
    });
    double wanted = 0;
    for (double l : lacking) wanted += std::max(l, 0.0);
    if (wanted <= 0) return;

    // Room the paper has beside the table, then what the text columns give.
    double table_width = 0;
    for (double w : col_widths) table_width += w;
    const double spare = std::max(0.0, content.width() / scale - table_width);
    double givable = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (model.columns()[static_cast<std::size_t>(columns[i] - 1)].kind == GridCellKind::Text)
            givable += col_widths[i] * (1 - kTextColumnKeeps);
    const double from_text = std::min(givable, std::max(0.0, wanted - spare));
    const double granted = std::min(wanted, spare + from_text);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (lacking[i] > 0) col_widths[i] += lacking[i] * granted / wanted;
        if (givable > 0 && model.columns()[static_cast<std::size_t>(columns[i] - 1)].kind == GridCellKind::Text)
            col_widths[i] -= col_widths[i] * (1 - kTextColumnKeeps) * from_text / givable;
    }
}

GridCellText GridPrintLayout::cell_text(std::size_t index, const QString& text, bool figure) const {
    // The table is drawn scaled: a size on the paper is that much larger here.
    const double width = col_widths[index] - 2 * cell_padding;
    if (figure) return set_grid_figure_text(text, cell_font, width, kSmallestFigurePoints / scale, device_);
    return set_grid_cell_text(text, cell_font, width, kSmallestTextPoints / scale, device_);
}

std::vector<GridCellText> GridPrintLayout::row_texts(GridModel& model, int row) const {
    std::vector<GridCellText> texts;
    texts.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const GridColumn& column = model.columns()[static_cast<std::size_t>(columns[i] - 1)];
        QString text;
        if (row == 0) {
            text = qtext(column.header);
        } else if (column.kind != GridCellKind::CheckBox) {
            text = qtext(model.text(columns[i], row).value_or(std::string()));
        }
        const bool figure = row > 0 && (is_number_column(column) || is_grid_figure(text));
        texts.push_back(cell_text(i, text, figure));
    }
    return texts;
}

double GridPrintLayout::row_height_for(const std::vector<GridCellText>& texts) const {
    // A taller row keeps the room a row of one line has above and below.
    const double room = row_height - QFontMetricsF(cell_font, &device_).height();
    double height = row_height;
    for (const GridCellText& t : texts) height = std::max(height, t.height() + room);
    return height;
}

std::vector<std::pair<int, int>> GridPrintLayout::pages(GridModel& model) const {
    const double room = table_room_ - (col_headers ? row_height_for(row_texts(model, 0)) : 0);
    std::vector<std::pair<int, int>> out;
    int first = 1;
    double used = 0;
    model.for_each_row(1, model.max_rows(), [&](int r) {
        const double height = row_height_for(row_texts(model, r));
        if (r > first && used + height > room) {
            out.emplace_back(first, r - 1);
            first = r;
            used = 0;
        }
        used += height;
        return true;
    });
    out.emplace_back(first, model.max_rows());  // the last page, or the headers alone
    return out;
}

int grid_print_page_count(GridModel& model, const GridPrintSettings& settings, const QFont& font, QPrinter& printer) {
    printer.setFullPage(true);
    const GridPrintLayout layout(model, settings, font, printer, paper_of(printer));
    return static_cast<int>(layout.pages(model).size());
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
        QPen pen(Qt::black);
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
        const GridColumn& column = model_.columns()[static_cast<std::size_t>(col - 1)];
        const QPen line = p_.pen();
        if (r == 0) {
            p_.fillRect(box, QColor(224, 224, 224));
        } else if (const std::optional<OleColor> back = model_.back_color(col, r)) {
            p_.fillRect(box, to_qcolor(*back));
        }
        p_.drawRect(box);
        const QRectF inner = box.adjusted(layout_.cell_padding, 0, -layout_.cell_padding, 0);
        if (r == 0) {
            lines(inner, Qt::AlignHCenter, text);
        } else if (column.kind == GridCellKind::CheckBox) {
            check_box(box, model_.checked(col, r));
        } else {
            const Qt::Alignment align = column.kind == GridCellKind::Text ? Qt::AlignLeft : Qt::AlignRight;
            if (const std::optional<OleColor> fore = model_.fore_color(col, r)) p_.setPen(to_qcolor(*fore));
            lines(inner, align, text);
            p_.setPen(line);
        }
    }

    // The lines of a cell's text, as a block in the middle of the cell's
    // height, each line in the font the text was set in.
    void lines(const QRectF& inner, Qt::Alignment align, const GridCellText& text) {
        p_.setFont(text.font);
        double top = inner.center().y() - text.height() / 2;
        for (const QString& piece : text.lines) {
            p_.drawText(QRectF(inner.left(), top, inner.width(), text.line_height),
                        align | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            top += text.line_height;
        }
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
    const std::vector<std::pair<int, int>> pages = layout.pages(model);
    const int count = static_cast<int>(pages.size());

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PagePainter page_painter(painter, model, layout);
    for (int page = 1; page <= count; ++page) {
        if (page > 1 && !printer.newPage()) return false;
        const auto [first, last] = pages[static_cast<std::size_t>(page - 1)];
        // Read the page's records in one go rather than window by window.
        model.for_each_row(first, last, [](int) { return true; });
        page_painter.header(settings.header);
        page_painter.table(first, last);
        if (progress && !progress(page, count)) return false;
    }
    return painter.end();
}

}  // namespace platform::forms
