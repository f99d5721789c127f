#pragma once
// The position picker of the single address label: a small modal window
// showing the twelve labels of a sheet (two columns, six rows). The user
// clicks the label to print on (the first at the start) and prints the
// customer of the open detail screen B_Tokuisaki_Ment onto it: a one-page
// document "labelsheet.cid" with that one label filled, previewed for
// PRINTER4. The window stays open after a print until it is closed.

#include <array>
#include <cstdint>

#include "platform/forms/screen.h"

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class F_Label : public platform::forms::Screen {
    Q_OBJECT
public:
    F_Label();

    // The chosen position, 1 to 12.
    std::int16_t Label_Position() const { return label_position_; }

    // The fill colour of the label of index i (0 to 11).
    std::uint32_t Shape_Color(int index) const;

    // A click on the label of index i (0 to 11): it alone turns light green.
    void Ichi_Click(int index);
    // Prints the label; a failure is told beside the button and the window
    // stays open.
    void Okbtn_Click();

    static constexpr std::uint32_t Chosen_Color = 0x0080FF80;  // light green
    static constexpr std::uint32_t Free_Color = 0x00FFFFFF;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint_shapes();

    std::array<QWidget*, 12> shapes_{};
    platform::forms::PictureButton* Okbtn = nullptr;
    platform::forms::PictureButton* CancelBtn = nullptr;
    std::int16_t label_position_ = 1;
};

// Shows F_Label modally (the detail screen's label button).
void F_Label_Show();

}  // namespace orvane
