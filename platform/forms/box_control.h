#pragma once
// A control that wraps one standard text box, `Input_Area`, placed at 0,0 and
// filling the control, and passes its design properties through to it: the
// base of the program's own input controls. The box takes the focus for the
// control, so the control stands in the tab order and its GotFocus/LostFocus
// (FocusEvents::of(control)) are the box's.

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/colors.h"

namespace platform::forms {

class LineTextBox;
class MultiLineTextBox;

class BoxControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ qt_text WRITE set_qt_text)
public:
    QWidget* Input_Area() const { return box_; }

    QFont Font() const;
    void Set_Font(const QFont& font);
    std::string FontName() const;
    void Set_FontName(std::string_view name);
    bool FontBold() const;
    void Set_FontBold(bool on);
    bool FontItalic() const;
    void Set_FontItalic(bool on);
    float FontSize() const;
    void Set_FontSize(float points);
    bool FontStrikethru() const;
    void Set_FontStrikethru(bool on);
    bool FontUnderline() const;
    void Set_FontUnderline(bool on);
    // Kept for the screens; the box draws its text the same either way.
    bool FontTransparent() const { return font_transparent_; }
    void Set_FontTransparent(bool on);

    OleColor ForeColor() const { return fore_color_; }
    void Set_ForeColor(OleColor color);
    // The box's background as last set, by the screen or by a focus change.
    OleColor BackColor() const { return back_color_; }
    void Set_BackColor(OleColor color);

    // 0 left, 1 right, 2 centre.
    std::int16_t Alignment() const { return alignment_; }
    void Set_Alignment(std::int16_t alignment);
    // 0 none, 1 single.
    std::int16_t BorderStyle() const { return border_style_; }
    void Set_BorderStyle(std::int16_t style);
    // Characters; 0 unlimited.
    std::int32_t MaxLength() const;
    void Set_MaxLength(std::int32_t characters);
    bool Enabled() const { return isEnabled(); }
    void Set_Enabled(bool on);

    std::string Text() const;
    void Set_Text(std::string_view text);

signals:
    // A design property changed (under its name), for the screen to store.
    void PropertyChanged(const QString& name);

protected:
    BoxControl(QWidget* box, QWidget* parent);

    // The box background without a property report (focus colouring).
    void paint_background(OleColor color);
    LineTextBox* line_box() const;
    MultiLineTextBox* multi_box() const;

    void resizeEvent(QResizeEvent* event) override;

private:
    QString qt_text() const;
    void set_qt_text(const QString& text);
    void apply_font(const QFont& font, const char* property);

    QWidget* box_;
    bool font_transparent_ = true;
    OleColor fore_color_ = kSystemWindowText;
    OleColor back_color_ = kSystemWindow;
    std::int16_t alignment_ = 0;
    std::int16_t border_style_ = 1;
};

}  // namespace platform::forms
