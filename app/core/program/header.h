#pragma once
// The menu bar along the top of the frame: twelve screen buttons
// Command1(0) to Command1(11) (button 1 disabled, without caption), the exit
// button, the focus sink Dum and the report-drawing control of the program.
// A screen button switches the business screen below; the exit button asks
// with F_Exit whether to end the program.

#include <array>

#include "platform/forms/screen.h"

class QLineEdit;
class QPushButton;

namespace orvane {

class Header : public platform::forms::Screen {
    Q_OBJECT
public:
    Header();

    // The loaded menu bar, nullptr when there is none.
    static Header* Loaded();

    // The click handler of the twelve screen buttons: closes the screens of
    // the current entry (the sales-slip entry screen is hidden), opens those
    // of `index`, moves the active mark and sets Menu_Index. Clicking the
    // active button does nothing. When another terminal's lock keeps the new
    // entry from opening, the user is told and the old entry is opened
    // again (or, failing that too, no entry is open, Menu_None).
    void Main_Menu_Click(int index);

    // The exit button: the exit confirmation F_Exit, modally.
    void Exit_Click();

    QPushButton* Menu_Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    static constexpr unsigned Button_Color = 14737632;        // red, green and blue 224
    static constexpr unsigned Start_Active_Color = 12640511;  // the design colour of button 0
    static constexpr unsigned Active_Color = 14675199;        // red 255, green 236, blue 223
    static constexpr unsigned Bar_Color = 8388608;            // red 0, green 0, blue 128

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void mark_button(int index, unsigned color, bool active);
    void Menu_Switch_Back(int previous, int failed);

    std::array<QPushButton*, 12> buttons_{};
    QPushButton* exit_ = nullptr;
    QLineEdit* dum_ = nullptr;
};

// Shows the menu bar, bringing up the frame first.
Header& Header_Show();

}  // namespace orvane
