#pragma once
// The relay member directory J_MEIBO: the members of M_JFTD_MEIBO with the
// shop's colour mark and comment, first those near the slip's delivery
// destination (by postal-code prefix, then city, then prefecture, widened
// and narrowed with B2 and B3), then by free search in the upper band.
// A picked row opens the member detail J_Meibo_View, from which the member
// is taken over into the calling slip screen (Meibo_Rec.Caller_Form).
//
// Opened only from a slip screen's partner-shop search, modeless, over the
// whole client area of the main frame (menu bar included). EXIT closes it
// and shows the calling screen again.

#include <array>
#include <string>

#include "app/relay/meibo_query.h"
#include "platform/forms/screen.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace platform::forms {
class Grid;
class GridDataControl;
class LineTextBox;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class InText;

// The member code picked in the directory, read by the member detail.
extern std::string Meibo_Kcd;

class J_MEIBO : public platform::forms::Screen {
    Q_OBJECT
public:
    J_MEIBO();

    platform::forms::Grid* vaSpread1 = nullptr;
    platform::forms::GridDataControl* Data1 = nullptr;

    // The filter query of the upper band, and the area query at the
    // current level.
    void Meibo_Sql_Create();
    void Meibo_Area_Sql();
    int Area_Level() const { return level_; }
    const Meibo_Area& Area() const { return area_; }

    void B2_Click();  // widen the area
    void B3_Click();  // narrow the area
    void B4_Click();  // every member
    void B5_Click();  // export
    void EXIT_Click();
    void Row_Pick(int row);

    // The tip of a grid cell: the row's comment.
    QString Tip_Of_Row(int row) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_band();
    void build_grid();
    void build_bar();
    void connect_filters();
    void fill_prefectures();
    void find_destination();
    void show_version();
    void run(const List_Query& query);
    void Row_Color(int row);
    void show_caller();

    platform::forms::LineTextBox* In_CD = nullptr;
    InText* In_Name = nullptr;
    QComboBox* In_Todofuken = nullptr;
    platform::forms::LineTextBox* In_Addr = nullptr;
    std::array<QRadioButton*, 4> i_Color{};
    QLabel* LVer = nullptr;
    QLabel* L_Kinrin = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    platform::forms::PictureButton* B5 = nullptr;

    Meibo_Area area_;
    int level_ = 0;
    bool loading_ = false;
    std::array<bool, 3> changed_{};  // In_CD, In_Name, In_Addr
};

// Shows the directory for the partner-shop pick that Meibo_Rec describes
// (an open directory is brought to the front).
void J_MEIBO_Show();

}  // namespace orvane
