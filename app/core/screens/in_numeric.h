#pragma once
// The program's numeric input control In_Numeric: codes, amounts, quantities.
// It filters what can be typed (digits, control keys, one decimal point when
// IsDouble, commas, and a minus key that toggles the sign in front), refuses
// every way of pasting, selects all and colours the field on focus, turns
// Enter into a move to the next field (Shift+Enter: previous), and offers the
// text as a number. A text wider than the box shows its beginning with a cut
// mark at the right end while the field lacks the focus, never its end alone:
// "99,999,999,999" must not read as "999,999,999".

#include <QLabel>
#include <QMenu>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/box_control.h"
#include "platform/forms/property_bag.h"

namespace orvane {

class In_Numeric : public platform::forms::BoxControl {
    Q_OBJECT
public:
    // IsDouble is a design choice: it cannot change while the program runs.
    explicit In_Numeric(QWidget* parent = nullptr, bool is_double = false);

    std::string Mask() const { return mask_; }
    void Set_Mask(std::string_view mask);
    // The text as a number; 0 when empty or not a number.
    double DoubleValue() const;
    // The text rounded to a 16-bit integer (halves to even); 0 when empty, not
    // a number or outside -32768..32767.
    std::int16_t IntValue() const;
    bool IsDouble() const { return is_double_; }
    platform::forms::OleColor ActiveColor() const { return active_color_; }
    void Set_ActiveColor(platform::forms::OleColor color);
    platform::forms::OleColor InactiveColor() const { return inactive_color_; }
    void Set_InactiveColor(platform::forms::OleColor color);
    // 0 flat, 1 three-dimensional; kept for the screens.
    std::int16_t Appearance() const { return appearance_; }
    void Set_Appearance(std::int16_t appearance);
    // Selection in characters.
    std::int32_t SelStart() const;
    void Set_SelStart(std::int32_t start);
    std::int32_t SelLength() const;
    void Set_SelLength(std::int32_t length);
    std::string SelText() const;
    void Set_SelText(std::string_view text);

    QMenu* Menu_Dummy() const { return menu_dummy_; }

    // Whether the text is wider than the box, so that it shows its beginning
    // and the cut mark (only while the field lacks the focus).
    bool Text_Cut() const { return text_cut_; }

    // Design-time load and save of the stored properties (IsDouble included).
    void ReadProperties(const platform::forms::PropertyBag& bag);
    void WriteProperties(platform::forms::PropertyBag& bag) const;

signals:
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int& Shift);
    void KeyUp(int& KeyCode, int& Shift);
    void Click();
    void Change();

private:
    void Input_Area_KeyDown(int& key_code, int& shift);
    void Input_Area_KeyPress(int& key_ascii);
    void Input_Area_KeyUp(int& key_code, int& shift);
    void Minus_Toggle();
    void make_menu_dummy();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the beginning of a text too wide for the box, and the cut mark.
    void Show_Cut_Text();

    std::string mask_;
    bool is_double_ = false;
    platform::forms::OleColor active_color_ = 0x00C0C0FF;
    platform::forms::OleColor inactive_color_ = platform::forms::kSystemWindow;
    std::int16_t appearance_ = 1;
    QMenu* menu_dummy_ = nullptr;
    QLabel* cut_mark_ = nullptr;  // "…" over the right end of the box
    bool text_cut_ = false;
};

// The character filter of In_Numeric for a typed character code: the code
// that passes, or 0 when refused. The minus key is refused here; the control
// toggles the sign instead.
int Numeric_Key_Filter(int key_ascii, bool is_double, std::string_view text);

// A numeric text as the system's conversion reads it: optional sign, digits
// with digit-group commas, decimal point, exponent; surrounding spaces
// allowed. Nothing for an empty or non-numeric text.
std::optional<double> Numeric_Text_Value(std::string_view text);

}  // namespace orvane
