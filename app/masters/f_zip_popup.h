#pragma once
// The choice among several postal-code candidates: a small borderless
// dialog listing the codes and addresses of Zip_Rec, with the row
// Zip_Rec.Mark_Row current. Picking a row (double click or Enter) sets
// Zip_Rec.Chosen to -1 and Zip_Rec.Count to that row (from 1); EXIT closes
// it with Zip_Rec.Chosen 0.

#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class F_Zip_Popup : public platform::forms::Screen {
    Q_OBJECT
public:
    F_Zip_Popup();

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }

protected:
    void Form_Load() override;

private:
    void vaSpread1_RowPick(int col, int row);

    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::PictureButton* EXIT_ = nullptr;
};

// Shows F_Zip_Popup modally over the current window.
void F_Zip_Popup_Show();

}  // namespace orvane
