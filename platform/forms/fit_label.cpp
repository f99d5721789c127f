#include "platform/forms/fit_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform::forms {

namespace {

// Sizes go down by a quarter point.
constexpr double kStep = 0.25;

}  // namespace

QFont font_fitting(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   double smallest_points) {
    QFont f(font);
    auto fits = [&] { return QFontMetricsF(f, const_cast<QPaintDevice*>(device)).horizontalAdvance(text) <= width; };
    double size = f.pointSizeF();
    if (size <= 0) return f;  // a pixel-sized font: left as it is
    while (!fits() && size - kStep >= smallest_points) {
        size -= kStep;
        f.setPointSizeF(size);
    }
    return f;
}

FitLabel::FitLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

// The text's room: the contents less the margins and, where the label sets
// one, the indent on the side the text is aligned to.
QRect FitLabel::text_area() const {
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int in = std::max(indent(), 0);
    if (alignment() & Qt::AlignLeft) area.setLeft(area.left() + in);
    if (alignment() & Qt::AlignRight) area.setRight(area.right() - in);
    return area;
}

QFont FitLabel::shown_font() const { return font_fitting(font(), text(), std::max(text_area().width(), 0), this); }

void FitLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the frame, if any
    QPainter painter(this);
    painter.setFont(shown_font());
    style()->drawItemText(&painter, text_area(), static_cast<int>(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}

}  // namespace platform::forms
