#include "platform/forms/grid_print_layout.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "platform/forms/grid_column.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/twips.h"

namespace platform::forms {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The text of a cell (a header's for row 0) as it is printed: measured
// when the columns are laid out and the pages counted, set and drawn.
QString printed_text(GridModel& model, int col, int row) {
    if (row == 0) return grid_print_text(qtext(model.columns()[static_cast<std::size_t>(col - 1)].header));
    return grid_print_text(qtext(model.text(col, row).value_or(std::string())));
}

// A font of the same face at a size in points, measured on the device.
QFont sized(const QFont& base, double points) {
    QFont f(base);
    f.setPointSizeF(points);
    return f;
}

double twips_on(const QPaintDevice& device, int twips) {
    return static_cast<double>(twips) * device.logicalDpiX() / kTwipsPerInch;
}

constexpr double kCellPoints = 9;
constexpr double kHeaderPoints = 10.5;

}  // namespace

bool is_figure_column(const GridColumn& column) {
    return column.kind == GridCellKind::Number || column.kind == GridCellKind::Amount ||
           column.kind == GridCellKind::Date;
}

GridPrintLayout::GridPrintLayout(GridModel& model, const GridPrintSettings& settings, const QFont& font,
                                 QPaintDevice& device, const QRectF& paper)
    : header_font(sized(font, kHeaderPoints)),
      cell_font(sized(font, kCellPoints)),
      col_headers(settings.col_headers),
      device_(device),
      cell_metrics_(cell_font, &device) {
    content = paper.adjusted(twips_on(device, settings.margin_left), twips_on(device, settings.margin_top),
                             -twips_on(device, settings.margin_right), -twips_on(device, settings.margin_bottom));
    const QFontMetricsF header_metrics(header_font, &device);
    header_height = settings.header.empty() ? 0 : header_metrics.height() * 2;

    // Widths are given in digits of the grid's font, as on the screen.
    const double digit = cell_metrics_.horizontalAdvance(QLatin1Char('0'));
    double table_width = 0;
    const std::vector<GridColumn>& cols = model.columns();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].hidden) continue;
        columns.push_back(static_cast<int>(c) + 1);
        col_widths.push_back(std::max(cols[c].width, 1.0) * digit + digit);
        table_width += col_widths.back();
    }
    row_height = cell_metrics_.height() * 1.5;
    cell_padding = row_height / 6;
    scale = table_width > content.width() && table_width > 0 ? content.width() / table_width : 1.0;

    table_room_ = (content.height() - header_height) / scale;
    const double one_line_rows = table_room_ - (col_headers ? row_height : 0);
    rows_per_page_ = std::max(1, static_cast<int>(std::floor(one_line_rows / row_height)));
    // The table is drawn scaled: a size on the paper is that much larger
    // here, and no smaller on the paper for the font's whole pixels.
    smallest_text_ = points_not_below(kSmallestTextPoints / scale, device);
    smallest_figure_ = points_not_below(kSmallestFigurePoints / scale, device);
    // Shrunk below the smallest text size, the table cannot be printed on
    // this paper whatever its figures need: no row is read for them.
    texts_readable_ = drawn_points(cell_font, device) >= smallest_text_;
    if (texts_readable_) make_room_for_figures(model, read_rows(model));
}

const GridColumn& GridPrintLayout::column_of(const GridModel& model, std::size_t index) const {
    return model.columns()[static_cast<std::size_t>(columns[index] - 1)];
}

std::vector<double> GridPrintLayout::read_rows(GridModel& model) {
    const QFontMetricsF smallest(sized(cell_font, smallest_figure_), &device_);
    std::vector<std::size_t> figures, texts;
    std::vector<double> narrowest(columns.size(), 0.0);  // of a text's room
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const GridColumn& column = column_of(model, i);
        if (is_figure_column(column)) figures.push_back(i);
        if (column.kind != GridCellKind::Text) continue;
        texts.push_back(i);
        // A pixel less, whatever the rounding of the widths given away.
        narrowest[i] = std::floor(col_widths[i] * kTextColumnKeeps - 2 * cell_padding) - 1;
    }
    std::vector<double> lacking(columns.size(), 0.0);
    rows_ = model.max_rows();
    long_texts_.clear();
    model.for_each_row(1, rows_, [&](int r) {
        for (std::size_t i : figures) {
            // Whole device pixels: a cell's room is counted in them.
            const QString figure = printed_text(model, columns[i], r);
            const double need = std::ceil(smallest.horizontalAdvance(figure)) + 2 * cell_padding;
            lacking[i] = std::max(lacking[i], std::ceil(need - col_widths[i]));
        }
        for (std::size_t i : texts) {
            QString text = printed_text(model, columns[i], r);
            if (cell_metrics_.horizontalAdvance(text) > narrowest[i]) long_texts_.push_back({r, i, std::move(text)});
        }
        return true;
    });
    return lacking;
}

void GridPrintLayout::make_room_for_figures(const GridModel& model, const std::vector<double>& lacking) {
    double wanted = 0;
    for (double l : lacking) wanted += std::max(l, 0.0);
    if (wanted <= 0) return;

    // Room the paper has beside the table, then what the columns of
    // wrapping text give: a figure column keeps what its own figures need.
    double table_width = 0;
    for (double w : col_widths) table_width += w;
    const double spare = std::max(0.0, content.width() / scale - table_width);
    auto gives = [&](std::size_t i) { return column_of(model, i).kind == GridCellKind::Text; };
    double givable = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (gives(i)) givable += col_widths[i] * (1 - kTextColumnKeeps);
    const double from_text = std::min(givable, std::max(0.0, wanted - spare));
    const double granted = std::min(wanted, spare + from_text);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (lacking[i] > 0) col_widths[i] += lacking[i] * granted / wanted;
        if (givable > 0 && gives(i)) col_widths[i] -= col_widths[i] * (1 - kTextColumnKeeps) * from_text / givable;
    }
    figures_fit_ = granted >= wanted;
}

GridCellText GridPrintLayout::cell_text(std::size_t index, const QString& text, bool figure) const {
    const double width = col_widths[index] - 2 * cell_padding;
    // Most values fit at the cell's own size: measured once, set as they are.
    if (cell_metrics_.horizontalAdvance(text) <= std::max(0.0, std::floor(width)))
        return GridCellText{cell_font, {text}, cell_metrics_.height()};
    if (figure) return set_grid_figure_text(text, cell_font, width, smallest_figure_, device_);
    return set_grid_cell_text(text, cell_font, width, smallest_text_, device_);
}

std::vector<GridCellText> GridPrintLayout::row_texts(GridModel& model, int row) const {
    std::vector<GridCellText> texts;
    texts.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const GridColumn& column = column_of(model, i);
        QString text;
        if (row == 0 || column.kind != GridCellKind::CheckBox) text = printed_text(model, columns[i], row);
        texts.push_back(cell_text(i, text, row > 0 && is_figure_column(column)));
    }
    return texts;
}

double GridPrintLayout::row_height_for(const std::vector<GridCellText>& texts) const {
    // A taller row keeps the room a row of one line has above and below.
    const double room = row_height - cell_metrics_.height();
    double height = row_height;
    for (const GridCellText& t : texts) height = std::max(height, t.height() + room);
    return height;
}

double GridPrintLayout::height_of(const std::vector<std::pair<std::size_t, QString>>& texts) const {
    std::vector<GridCellText> set;
    set.reserve(texts.size());
    for (const auto& [index, text] : texts) set.push_back(cell_text(index, text));
    return row_height_for(set);
}

std::vector<std::pair<int, int>> GridPrintLayout::pages(const GridModel& model) const {
    std::vector<std::pair<std::size_t, QString>> headers;
    for (std::size_t i = 0; i < columns.size(); ++i)
        headers.emplace_back(i, grid_print_text(qtext(column_of(model, i).header)));
    const double room = table_room_ - (col_headers ? height_of(headers) : 0);
    std::vector<std::pair<int, int>> out;
    int first = 1;
    double used = 0;
    // A row without long texts is one line high: a figure stands on one
    // line, and its other texts fit their columns whatever these give.
    auto long_text = long_texts_.begin();
    std::vector<std::pair<std::size_t, QString>> texts;
    for (int r = 1; r <= rows_; ++r) {
        texts.clear();
        for (; long_text != long_texts_.end() && long_text->row == r; ++long_text)
            texts.emplace_back(long_text->index, long_text->text);
        const double height = texts.empty() ? row_height : height_of(texts);
        if (r > first && used + height > room) {
            out.emplace_back(first, r - 1);
            first = r;
            used = 0;
        }
        used += height;
    }
    out.emplace_back(first, rows_);  // the last page, or the headers alone
    return out;
}

}  // namespace platform::forms
