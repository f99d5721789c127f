#pragma once
// The "印刷" check boxes of the layout screens: the caption is red while
// the box is ticked and `off` (grey, or the button-text colour) while it is
// not; Enter moves the focus on as Tab does.

#include <QCheckBox>

#include "platform/forms/colors.h"

namespace orvane {

inline constexpr platform::forms::OleColor Switch_On_Color = 0x0000FF;
inline constexpr platform::forms::OleColor Switch_Grey = 0x808080;

class Switch_Box : public QCheckBox {
public:
    explicit Switch_Box(QWidget* parent);
    // Ticks or clears the box without its click handling, and colours it.
    void Set_Value(int value, platform::forms::OleColor off = Switch_Grey);
    int Value() const { return isChecked() ? 1 : 0; }
    void Paint_State(platform::forms::OleColor off);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvane
