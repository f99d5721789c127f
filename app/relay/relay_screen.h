#pragma once
// What the relay business screens (the monthly status J_List, the batch
// send J_Hachu_Upload and the order entry J_Slip_Main) share: their place
// below the menu bar, the dark band across the top, the black bar of
// buttons at the bottom, the small box Dum that takes the focus away from a
// grid before a button works, and the frame's caption while the screen is
// active.

#include <string>

#include "platform/forms/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Relay_Screen : public platform::forms::Screen {
    Q_OBJECT
public:
    QLineEdit* Dum = nullptr;

protected:
    static constexpr int Width_Twips = 15175;
    static constexpr int Height_Twips = 9975;
    static constexpr int Band_Height = 735;
    static constexpr int Bar_Top = 9600;

    Relay_Screen(const char* name, const char* frame_caption);

    // The band (Label2) across the top, behind what the screen puts on it.
    QLabel* build_band();
    // The bar (Frame1) along the bottom, and a button in its slot 0 to 4
    // (an empty caption makes a disabled button without a function).
    QWidget* build_bar();
    QPushButton* bar_button(QWidget* bar, const char* name, const char* caption, int slot);
    // A button of the screen (twips).
    QPushButton* button(const char* name, const char* caption, int left, int top, int width, int height);
    // Takes the focus from the grids, so that a pending edit is stored.
    void focus_dum();

    void Form_Activate() override;
    // Places the screen in the frame (at load).
    void place();

private:
    std::string frame_caption_;
};

}  // namespace orvane
