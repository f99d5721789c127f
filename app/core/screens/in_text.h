#pragma once
// The program's text input controls: InText (one line) and InText_Multi
// (several lines). On focus the whole text is selected and the field turns
// light red; Enter moves to the next field and Shift+Enter to the previous
// one; in InText_Multi only Ctrl+Enter breaks the line, kept as CR LF in the
// text. The box's key, change and click events reach the screen with the
// arguments it may change.

#include <QMenu>
#include <cstdint>
#include <string>

#include "platform/forms/box_control.h"
#include "platform/forms/property_bag.h"

namespace orvane {

// The light red of a field that has the focus.
inline constexpr platform::forms::OleColor Focus_Back_Color = 0x00C0C0FF;

class InText : public platform::forms::BoxControl {
    Q_OBJECT
public:
    explicit InText(QWidget* parent = nullptr);

    std::int16_t IMEMode() const { return ime_mode_; }
    void Set_IMEMode(std::int16_t mode);
    std::int16_t BackStyle() const { return back_style_; }
    void Set_BackStyle(std::int16_t style);
    QWidget* hWnd() const { return Input_Area(); }

    void ReadProperties(const platform::forms::PropertyBag& bag);
    void WriteProperties(platform::forms::PropertyBag& bag) const;

signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();
    void Click();

private:
    void Input_Area_KeyDown(int& key_code, int& shift);
    void Input_Area_KeyPress(int& key_ascii);

    std::int16_t ime_mode_ = 0;
    std::int16_t back_style_ = 0;
};

class InText_Multi : public platform::forms::BoxControl {
    Q_OBJECT
public:
    explicit InText_Multi(QWidget* parent = nullptr);

    std::int16_t IMEMode() const { return ime_mode_; }
    void Set_IMEMode(std::int16_t mode);
    std::string Mask() const { return mask_; }
    void Set_Mask(std::string_view mask);
    QWidget* hWnd() const { return Input_Area(); }
    // The text as last seen when the field got the focus, changed or was clicked.
    std::string Saved_Text() const { return saved_text_.toStdString(); }

    void ReadProperties(const platform::forms::PropertyBag& bag);
    void WriteProperties(platform::forms::PropertyBag& bag) const;

signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();
    void Click();

private:
    void Input_Area_KeyDown(int& key_code, int& shift);
    void Input_Area_KeyPress(int& key_ascii);
    void save_text();

    std::int16_t ime_mode_ = 0;
    std::string mask_;
    QString saved_text_;
};

// The move of Enter in every input control: one queued Tab keystroke (with
// Shift when Shift was held), after pending events have run.
void Enter_Move_On(int shift_held);

// Input-method modes the screens store (0 no control, 3 off, 4 hiragana,
// 6 half-width katakana); Linux input methods can only be let on or kept off.
void Apply_IME_Mode(QWidget* box, std::int16_t mode);

}  // namespace orvane
