/*
 * Draws a label's text in the largest quarter-point size of its font that fits the text area,
 * measured at the widget's resolution. The one-line and the wrapped fit tests share one shrinking
 * loop. shown_font and paintEvent both derive from text_area and shown_text, so measuring and
 * drawing use the same room and text.
 */
#include "platform/forms/fit_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <functional>

#include "platform/forms/one_line_text.h"

namespace platform::forms {

namespace {

// Sizes go down by a quarter point.
constexpr double kStep = 0.25;

QFont largest_fitting(const QFont& font, double smallest_points, const std::function<bool(const QFont&)>& fits) {
    QFont f(font);
    double size = f.pointSizeF();
    if (size <= 0) return f;  // a pixel-sized font: left as it is
    // Steps down from the font's own size until the text fits or another step would pass
    // smallest_points. For a 10-point font whose text first fits at 9.5, it tries 10, 9.75 and
    // 9.5. A text that never fits ends at the last size tried.
    while (!fits(f) && size - kStep >= smallest_points) {
        size -= kStep;
        f.setPointSizeF(size);
    }
    return f;
}

}  // namespace

QFont font_fitting(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   double smallest_points) {
    return largest_fitting(font, smallest_points, [&](const QFont& f) {
        return QFontMetricsF(f, const_cast<QPaintDevice*>(device)).horizontalAdvance(text) <= width;
    });
}

QFont font_fitting_wrapped(const QFont& font, const QString& text, QSize room, const QPaintDevice* device,
                           double smallest_points) {
    return largest_fitting(font, smallest_points, [&](const QFont& f) {
        const QRectF used = QFontMetricsF(f, const_cast<QPaintDevice*>(device))
                                .boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text);
        return used.width() <= room.width() && used.height() <= room.height();
    });
}

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QRect FitLabel::text_area() const {
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int in = std::max(indent(), 0);
    if (alignment() & Qt::AlignLeft) area.setLeft(area.left() + in);
    if (alignment() & Qt::AlignRight) area.setRight(area.right() - in);
    return area;
}

// Wrapped, each line break is "\n" and each other blank one space.
QString FitLabel::shown_text() const {
    if (!wordWrap()) return one_line_text(text());
    QString lines = text();
    // CRLF is folded before a lone CR, so each such break gives one line, not two.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList shown = lines.split(QLatin1Char('\n'));
    for (QString& line : shown) line = one_line_text(line);
    return shown.join(QLatin1Char('\n'));
}

QFont FitLabel::shown_font() const {
    const QRect area = text_area();
    // A negative size, from margins larger than the label, is clamped to zero.
    if (wordWrap()) return font_fitting_wrapped(font(), shown_text(), area.size().expandedTo(QSize(0, 0)), this);
    return font_fitting(font(), shown_text(), std::max(area.width(), 0), this);
}

int FitLabel::draw_flags() const {
    return static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void FitLabel::paintEvent(QPaintEvent* event) {
    // QFrame's paint is called rather than QLabel's, so the label's own text is not drawn under
    // the fitted one.
    QFrame::paintEvent(event);  // the frame, if any
    QPainter painter(this);
    painter.setFont(shown_font());
    style()->drawItemText(&painter, text_area(), draw_flags(), palette(), isEnabled(), shown_text(), foregroundRole());
}

}  // namespace platform::forms
