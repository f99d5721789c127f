#pragma once
// The delivery-destination list of the menu bar: every destination in a
// grid, narrowed by seven filters in one row above it; leaving a changed
// filter runs the query again. A picked row opens the destination for
// correction or delete, B1 registers a new one (both in B_Todoke_Ment, after
// which the list runs its query again), B3 shows all again, B4 prints the
// list and B5 exports it to a workbook.

#include <array>

#include "app/masters/todoke_list_query.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

class B_Todoke_List : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Todoke_List();

    // Builds the query from the filters and shows its result.
    void Todoke_List_Sql_Create();

    // The filters as they stand.
    Todoke_List_Filters Filters() const;

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }

    static constexpr const char* Frame_Caption = " 届け先一覧";
    static constexpr const char* Export_Title = "届け先一覧";
    static constexpr const char* Print_Title = "届け先一覧表";

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    enum Filter { F_Tdcd, F_Tdname, F_Tdaddr, F_Tdtel1, F_Tdtel2, F_Tdtel3, F_Biko, Filter_Count };

    void build_band();
    void build_grid();
    void build_buttons();
    void watch_filter(QWidget* field, Filter which);
    void show_count();

    void vaSpread1_RowPick(int col, int row);
    void B1_Click();
    void B3_Click();
    void B4_Click();
    void B5_Click();

    In_Numeric* In_Tdcd_ = nullptr;
    InText* In_Tdname_ = nullptr;
    InText* In_Tdaddr_ = nullptr;
    In_Numeric* In_Tdtel1_ = nullptr;
    In_Numeric* In_Tdtel2_ = nullptr;
    In_Numeric* In_Tdtel3_ = nullptr;
    InText* In_Biko_ = nullptr;
    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;
    std::array<platform::forms::PictureButton*, 5> B_{};
    // -1 while a filter holds a change not yet searched for.
    std::array<int, Filter_Count> changed_{};
};

// Opens the destination list as a child of the frame (the menu's opener).
void B_Todoke_List_Show();

}  // namespace orvane
