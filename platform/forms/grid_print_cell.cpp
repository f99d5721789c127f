#include "platform/forms/grid_print_cell.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/forms/fit_label.h"
#include "platform/forms/one_line_text.h"

namespace platform::forms {
namespace {

// Lines of `text` no wider than `width`: broken between words where the
// text has them, anywhere else (Japanese text has no spaces to break at).
std::vector<QString> wrapped_lines(const QString& text, const QFont& font, double width, const QPaintDevice& device) {
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
        lines.push_back(piece);
    }
    layout.endLayout();
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// The largest size at or below that of `smallest` that holds `text` in
// `room`, going down in small steps to the size of a hairline.
QFont figure_font(const QFont& smallest, const QString& text, double room, const QPaintDevice& device) {
    constexpr double kFigureStep = 0.1;
    QFont f(smallest);
    auto fits = [&] { return QFontMetricsF(f, const_cast<QPaintDevice*>(&device)).horizontalAdvance(text) <= room; };
    for (double size = f.pointSizeF(); !fits() && size - kFigureStep > 0; size -= kFigureStep)
        f.setPointSizeF(size - kFigureStep);
    return f;
}

}  // namespace

QString grid_print_text(const QString& value) { return one_line_text(value); }

double drawn_points(const QFont& font, const QPaintDevice& device) {
    const double dpi = device.logicalDpiY();
    if (font.pointSizeF() <= 0) return font.pixelSize() * 72.0 / dpi;
    // As the painting library makes the font: the pixels to two places,
    // then to the nearest whole pixel.
    const double pixels = std::floor(font.pointSizeF() * dpi / 72.0 * 100 + 0.5) / 100;
    return std::round(pixels) * 72.0 / dpi;
}

double points_not_below(double points, const QPaintDevice& device) {
    const double dpi = device.logicalDpiY();
    // A hair under a whole pixel is that pixel: the quotient's own rounding.
    const double pixels = std::ceil(points * dpi / 72.0 - 1e-9);
    return pixels * 72.0 / dpi;
}

GridCellText set_grid_figure_text(const QString& text, const QFont& font, double width, double smallest_points,
                                  const QPaintDevice& device) {
    GridCellText cell;
    const int room = std::max(0, static_cast<int>(std::floor(width)));
    const double smallest = std::min(smallest_points, font.pointSizeF());
    cell.font = font_fitting(font, text, room, &device, smallest);
    if (QFontMetricsF(cell.font, const_cast<QPaintDevice*>(&device)).horizontalAdvance(text) > room) {
        // The steps above may stop short of the smallest size itself.
        QFont at_smallest(font);
        at_smallest.setPointSizeF(smallest);
        cell.font = figure_font(at_smallest, text, room, device);
    }
    cell.line_height = QFontMetricsF(cell.font, const_cast<QPaintDevice*>(&device)).height();
    cell.lines = {text};
    return cell;
}

GridCellText set_grid_cell_text(const QString& text, const QFont& font, double width, double smallest_points,
                                const QPaintDevice& device) {
    GridCellText cell;
    const int room = std::max(0, static_cast<int>(std::floor(width)));
    cell.font = font_fitting(font, text, room, &device, std::min(smallest_points, font.pointSizeF()));
    const QFontMetricsF metrics(cell.font, const_cast<QPaintDevice*>(&device));
    cell.line_height = metrics.height();
    if (metrics.horizontalAdvance(text) <= room) {
        cell.lines = {text};
    } else {
        cell.lines = wrapped_lines(text, cell.font, room, device);
    }
    return cell;
}

}  // namespace platform::forms
