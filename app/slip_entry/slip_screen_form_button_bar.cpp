// The five picture buttons at the left of both slip screens' button bars.

#include "app/slip_entry/slip_controls.h"
#include "app/slip_entry/slip_screen_form.h"

namespace orvane {

void Slip_Screen_Form::build_bar_buttons(QWidget* bar, const std::array<Bar_Texts, 5>& texts) {
    platform::forms::PictureButton** buttons[] = {&B1, &B2, &B3, &B4, &B5};
    int left = 30;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        *buttons[i] =
            slip_controls::Bar_Button(bar, "B" + std::to_string(i + 1), texts[i].caption, texts[i].tooltip, left);
        left += 1365;
    }
}

}  // namespace orvane
