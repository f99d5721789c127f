#pragma once
// The customer list of the menu bar: every customer in a grid, narrowed by
// eleven filters in one row above it. Leaving a changed text filter, or
// choosing in a drop-down filter, runs the query again. A picked row opens
// the customer's detail screen; the buttons register a new customer (B1),
// show all again (B3), print the list (B4) and export it to a workbook (B5).

#include <QComboBox>
#include <array>
#include <functional>

#include "app/masters/tokuisaki_list_query.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

class B_Tokuisaki_List : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Tokuisaki_List();

    // Builds the query from the filters and shows its result.
    void Tokuisaki_List_Sql_Create();

    // The filters as they stand.
    Tokuisaki_List_Filters Filters() const;

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }

    static constexpr const char* Frame_Caption = " 得意先一覧";
    static constexpr const char* Export_Title = "得意先一覧";
    static constexpr const char* Print_Title = "得意先一覧表";

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Text_Filter { F_Tscd, F_Name, F_Addr, F_Tel1, F_Tel2, F_Tel3, F_Comment, Text_Filter_Count };

    void build_band();
    void build_grid();
    void build_buttons();
    void watch_text_filter(QWidget* field, Text_Filter which);
    void watch_drop_down(QComboBox* list);
    void fill_drop_downs();
    void show_count();

    void vaSpread1_RowPick(int col, int row);
    void B1_Click();
    void B3_Click();
    void B4_Click();
    void B5_Click();

    In_Numeric* In_Tscd_ = nullptr;
    InText* In_Name_ = nullptr;
    InText* In_Addr_ = nullptr;
    In_Numeric* In_Tel1_ = nullptr;
    In_Numeric* In_Tel2_ = nullptr;
    In_Numeric* In_Tel3_ = nullptr;
    QComboBox* In_Kshoho_ = nullptr;
    QComboBox* In_Skhoho_ = nullptr;
    QComboBox* In_Sime_ = nullptr;
    QComboBox* In_Zan_ = nullptr;
    InText* In_Comment_ = nullptr;
    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;
    std::array<platform::forms::PictureButton*, 5> B_{};
    // -1 while a text filter holds a change not yet searched for.
    std::array<int, Text_Filter_Count> changed_{};
};

// Opens the customer list as a child of the frame (the menu's opener).
void B_Tokuisaki_List_Show();

// Shows the quick registration screen B_Tokuisaki_Update modally. Until
// one is installed, the list's new-customer button opens nothing.
void Set_Tokuisaki_Update_Show(std::function<void()> show_modal);

}  // namespace orvane
