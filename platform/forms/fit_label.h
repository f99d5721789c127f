#pragma once
// A label that shows its text whole: a text too large for the label is
// drawn in a smaller size of the label's font, never cut. For figures such
// as totals, where losing the leading digits would show a smaller number,
// and for names and addresses of any length.
//
// A one-line label shows its text on one line as a one-line box does
// (one_line_text.h: a line break or a tab is one space); a label that asks
// for word wrap shows it on as many lines as its height holds, breaking
// lines where the text breaks and where a line is full.

#include <QFont>
#include <QLabel>

namespace platform::forms {

class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The text as the label draws it.
    QString shown_text() const;

    // The font the text is drawn in at the label's present size: the
    // label's own font, or the largest smaller size that holds the text
    // inside the margins and a positive indent (on one line, or wrapped
    // within the label's height).
    QFont shown_font() const;

    // The room the text is drawn in: the contents less the margins and, where
    // the label sets one, the indent on the side the text is aligned to.
    QRect text_area() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int draw_flags() const;
};

// The largest size of `font`, at most its own, in which `text` is no wider
// than `width` pixels on `device`'s resolution (the widget's screen); it
// goes down no further than `smallest_points` (a text still too wide is
// left to the caller).
QFont font_fitting(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   double smallest_points = 1.0);

// The same for a text wrapped at word boundaries and at line breaks, which
// must lie inside `room` (the width and the height it may take).
QFont font_fitting_wrapped(const QFont& font, const QString& text, QSize room, const QPaintDevice* device,
                           double smallest_points = 1.0);

}  // namespace platform::forms
