/*
 * Implements the wrapper control. The constructor adopts the given box as the child Input_Area at
 * 0,0 and hands it the focus. Each design-property setter changes the box (its font, palette,
 * alignment, frame, limit or text) and then emits PropertyChanged with the property's name.
 * resizeEvent keeps the box one twip short of the control each way. The box is worked on through
 * line_box and multi_box, which find its type by qobject_cast; a setter acts on whichever is
 * non-null, so for a box of neither type those setters change nothing in it and MaxLength reads 0.
 */
#include "platform/forms/box_control.h"

#include <QResizeEvent>
#include <QTextOption>

#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/twips.h"

namespace platform::forms {

// The control becomes the box's parent, so the box is deleted with it. Copying the box's focus
// policy puts the control in the tab order just as the box would be. Auto-fill makes the Window
// colour that set_background writes paint the box's background.
BoxControl::BoxControl(QWidget* box, QWidget* parent) : QWidget(parent), box_(box) {
    box_->setParent(this);
    box_->setObjectName(QStringLiteral("Input_Area"));
    box_->move(0, 0);
    setFocusProxy(box_);
    setFocusPolicy(box_->focusPolicy());
    box_->setAutoFillBackground(true);
}

LineTextBox* BoxControl::line_box() const { return qobject_cast<LineTextBox*>(box_); }
MultiLineTextBox* BoxControl::multi_box() const { return qobject_cast<MultiLineTextBox*>(box_); }

QFont BoxControl::Font() const { return box_->font(); }

// Every font setter copies the box's current font, changes one attribute and comes here, so the
// other attributes stay as they were. The report is emitted even when nothing changed.
void BoxControl::apply_font(const QFont& font, const char* property) {
    box_->setFont(font);
    emit PropertyChanged(QString::fromLatin1(property));
}

void BoxControl::Set_Font(const QFont& font) { apply_font(font, "Font"); }

std::string BoxControl::FontName() const { return box_->font().family().toStdString(); }

void BoxControl::Set_FontName(std::string_view name) {
    QFont f = box_->font();
    f.setFamily(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    apply_font(f, "FontName");
}

bool BoxControl::FontBold() const { return box_->font().bold(); }
void BoxControl::Set_FontBold(bool on) {
    QFont f = box_->font();
    f.setBold(on);
    apply_font(f, "FontBold");
}

bool BoxControl::FontItalic() const { return box_->font().italic(); }
void BoxControl::Set_FontItalic(bool on) {
    QFont f = box_->font();
    f.setItalic(on);
    apply_font(f, "FontItalic");
}

float BoxControl::FontSize() const { return static_cast<float>(box_->font().pointSizeF()); }
// A size of zero or less keeps the current point size but is still reported as a FontSize change.
void BoxControl::Set_FontSize(float points) {
    QFont f = box_->font();
    if (points > 0) f.setPointSizeF(points);
    apply_font(f, "FontSize");
}

bool BoxControl::FontStrikethru() const { return box_->font().strikeOut(); }
void BoxControl::Set_FontStrikethru(bool on) {
    QFont f = box_->font();
    f.setStrikeOut(on);
    apply_font(f, "FontStrikethru");
}

bool BoxControl::FontUnderline() const { return box_->font().underline(); }
void BoxControl::Set_FontUnderline(bool on) {
    QFont f = box_->font();
    f.setUnderline(on);
    apply_font(f, "FontUnderline");
}

// Only stored and reported; nothing here draws differently for it.
void BoxControl::Set_FontTransparent(bool on) {
    font_transparent_ = on;
    emit PropertyChanged(QStringLiteral("FontTransparent"));
}

void BoxControl::Set_ForeColor(OleColor color) {
    fore_color_ = color;
    set_foreground(box_, color);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

// back_color_ is updated even without a report, so BackColor also returns a colour set by focus
// colouring.
void BoxControl::paint_background(OleColor color) {
    back_color_ = color;
    set_background(box_, color);
}

void BoxControl::Set_BackColor(OleColor color) {
    paint_background(color);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void BoxControl::Set_Alignment(std::int16_t alignment) {
    alignment_ = alignment;
    // 1 maps to right, 2 to centre and any other value to left; 3, say, shows left while
    // Alignment() still returns 3. The single-line box keeps its text vertically centred, and the
    // multi-line box takes the alignment through its document's default text option.
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* line = line_box()) line->setAlignment(h | Qt::AlignVCenter);
    if (auto* multi = multi_box()) {
        QTextOption option = multi->document()->defaultTextOption();
        option.setAlignment(h);
        multi->document()->setDefaultTextOption(option);
    }
    emit PropertyChanged(QStringLiteral("Alignment"));
}

void BoxControl::Set_BorderStyle(std::int16_t style) {
    border_style_ = style;
    // Any nonzero style draws a frame, not only 1.
    if (auto* line = line_box()) line->setFrame(style != 0);
    if (auto* multi = multi_box()) multi->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

// The limit is read back from the box rather than stored here.
std::int32_t BoxControl::MaxLength() const {
    if (auto* line = line_box()) return line->max_length();
    if (auto* multi = multi_box()) return multi->max_length();
    return 0;
}

void BoxControl::Set_MaxLength(std::int32_t characters) {
    if (auto* line = line_box()) line->set_max_length(characters);
    if (auto* multi = multi_box()) multi->set_max_length(characters);
    emit PropertyChanged(QStringLiteral("MaxLength"));
}

void BoxControl::Set_Enabled(bool on) {
    setEnabled(on);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QString BoxControl::qt_text() const {
    if (auto* line = line_box()) return line->text();
    if (auto* multi = multi_box()) return multi->text();
    return {};
}

// Emits no report: Set_Text adds one, but a write through the Text Qt property comes straight
// here.
void BoxControl::set_qt_text(const QString& text) {
    if (auto* line = line_box()) {
        line->setText(text);
        // A text set where the user is not typing shows from its first
        // character, as a text box of the original does; QLineEdit would put
        // the caret after the last and scroll a long text to its end.
        if (!line->hasFocus()) line->setCursorPosition(0);
    }
    if (auto* multi = multi_box()) multi->setText(text);
}

std::string BoxControl::Text() const { return qt_text().toStdString(); }

void BoxControl::Set_Text(std::string_view text) {
    set_qt_text(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    emit PropertyChanged(QStringLiteral("Text"));
}

// Recomputed on every resize, so the box always tracks the control's size from its top-left corner
// before the base handler runs.
void BoxControl::resizeEvent(QResizeEvent* event) {
    // The box fills the control less one twip each way.
    const int w = twips_to_pixels(pixels_to_twips(event->size().width()) - 1);
    const int h = twips_to_pixels(pixels_to_twips(event->size().height()) - 1);
    box_->setGeometry(0, 0, w, h);
    QWidget::resizeEvent(event);
}

}  // namespace platform::forms
