#pragma once
// B_Slip_Popup: the save options of a slip ("登録処理ﾒﾆｭｰ"), asked after the
// slip's checks have passed and before it is stored.
//
// Four rows: what to do with the destination master, with the customer
// master, whether a one-case relay group goes on, and what to print or
// send. Each row offers only the choices that fit the check results in
// Slip_Save_Rec and preselects the usual one; the selected option of a row
// is drawn in red. 確定 writes every row's answer back into Slip_Save_Rec
// (hidden rows answer with their initial choice) and sets Confirmed; 戻る
// leaves Confirmed at 0. Used by the entry and the correction screen.

#include <array>

#include "platform/forms/screen.h"

class QFrame;
class QLabel;
class QRadioButton;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class B_Slip_Popup : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit B_Slip_Popup(QWidget* owner = nullptr);

    static constexpr int Width_Twips = 8430;
    static constexpr int Height_Twips = 3000;

    // The colours of a selected and of an unselected option.
    static QColor Selected_Colour();
    static QColor Normal_Colour();

protected:
    void Form_Load() override;

private:
    enum Row { Td, Cn, Uc, Pr };
    void build_row(Row row, const char* label_name, const char* frame_name, const char* caption, int y);
    QRadioButton* add_option(Row row, const char* name, int index, const char* caption, int x);
    // Selects option i of a row as a click does: marks it red, the others
    // of the row normal, and for the one-case row moves the print choice.
    void Option_Click(Row row, int index);
    void B1_Click();

    std::array<QFrame*, 4> frames_{};
    std::array<QLabel*, 4> captions_{};
    std::array<std::array<QRadioButton*, 4>, 4> options_{};  // by row, by stored value

    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
};

// Shows a fresh dialog modally over `owner` and returns when it is closed.
void B_Slip_Popup_Show(QWidget* owner);

}  // namespace orvane
