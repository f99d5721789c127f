#pragma once
// The colour picker of one copy of the layout pattern on the layout screen:
// ten swatches S_Color(n), n the colour code (11 .. 52: filled on the left,
// outlined on the right, rows blue, green, brown, orange, black), each
// lettered with the copy's title. A click stores n in PR_COLOR of element
// pColor_Select of Pattern_Rows and closes the picker; EXIT closes it and
// the copy keeps its code. Nothing is written to the database.

#include "platform/forms/screen.h"

namespace orvane {

class F_System_Nohinsho_Color : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit F_System_Nohinsho_Color(QWidget* owner = nullptr);

protected:
    void Form_Load() override;

private:
    void S_Color_Click(int code);
};

// Shows the picker modally over `owner` for element pColor_Select.
void F_System_Nohinsho_Color_Show(QWidget* owner);

}  // namespace orvane
