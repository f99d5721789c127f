#pragma once
// A label that shows its text whole: a text wider than the label is drawn
// in a smaller size of the label's font, never cut. For figures such as
// totals, where losing the leading digits would show a smaller number.

#include <QFont>
#include <QLabel>

namespace platform::forms {

class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The font the text is drawn in at the label's present size: the
    // label's own font, or the largest smaller size that holds the text
    // inside the margins and a positive indent.
    QFont shown_font() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect text_area() const;
};

// The largest size of `font`, at most its own, in which `text` is no wider
// than `width` pixels on `device`'s resolution (the widget's screen); it
// goes down no further than `smallest_points` (a text still too wide is
// left to the caller).
QFont font_fitting(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   double smallest_points = 1.0);

}  // namespace platform::forms
