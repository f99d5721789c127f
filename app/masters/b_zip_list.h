#pragma once
// The postal-code browser: choose a prefecture, then optionally a city and
// the kana initial of the town area, and pick a town area from the list.
// Opened modally by Zip_List_Open; a pick hands the postal code and address
// back in Zip_Rec (Chosen -1, Count 1, entry 0 of both lists) and closes.
// The shop's own prefecture (from its relay member code) is chosen when
// the browser opens.

#include <array>
#include <string>

#include "platform/forms/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class B_Zip_List : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Zip_List();

    // What the browser has chosen so far.
    const std::string& Prefecture() const { return prefecture_; }
    const std::string& City() const { return city_; }
    const std::string& Initial() const { return initial_; }

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::Grid* vaSpread3() const { return vaSpread3_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }
    platform::forms::GridDataControl* Data3() const { return Data3_; }

    // Lists the town areas for the prefecture, city and initial chosen.
    void Town_List_Refresh();

protected:
    void Form_Load() override;

private:
    void build_prefectures();
    void build_kana();
    void build_lists();
    void select_shop_prefecture();
    void show_edition();

    void Option2_Click(int index);
    void C_Click(int index);
    void vaSpread1_RowPick(int col, int row);
    void vaSpread1_DataFill(int col, int row);
    void vaSpread3_RowPick(int col, int row);

    std::array<QRadioButton*, 48> Option2_{};  // 1 to 47
    std::array<QPushButton*, 45> C_{};
    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::Grid* vaSpread3_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;
    platform::forms::GridDataControl* Data3_ = nullptr;
    QLabel* o_Chimei_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* LVer_ = nullptr;
    QLineEdit* DUMM_ = nullptr;
    platform::forms::PictureButton* EXIT_ = nullptr;

    std::string prefecture_;
    std::string city_;
    std::string initial_;
};

}  // namespace orvane
