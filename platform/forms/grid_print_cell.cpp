#include "platform/forms/grid_print_cell.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/forms/fit_label.h"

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

}  // namespace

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
