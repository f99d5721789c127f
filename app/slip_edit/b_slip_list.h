#pragma once
// B_Slip_List: the menu's slip list (screen 2). The stored sales slips of
// the live file (現在分), the archive (過去分) or both (全て), newest first,
// narrowed by slip number, kind, delivery date parts, customer code,
// orderer, recipient and goods names and collection method. Rows that may
// no longer be corrected are yellow. A picked row opens its slip: read-only
// when it may not change (Slip_Brows_Open), else on the correction screen
// (Slip_Ment_Open), whose save or delete refreshes the list in place. The
// list prints itself on the default printer and exports itself.

#include <QButtonGroup>
#include <array>

#include "app/core/screens/list_screen.h"
#include "app/slip_edit/slip_list_query.h"

namespace orvane {

class Drop_Down_Filter;

class B_Slip_List : public List_Screen {
    Q_OBJECT
public:
    B_Slip_List();

    // The loaded list, nullptr when there is none.
    static B_Slip_List* Loaded();

    Slip_List_Filters Filters() const;

    // The query run again in place, keeping the top row: after a slip was
    // corrected or deleted elsewhere.
    void Refresh_In_Place() { Refresh_After_Edit(0); }

    static constexpr const char* Frame_Caption = " 売上一覧";
    static constexpr const char* Export_Title = "売上一覧";
    static constexpr const char* Print_Title = "売上一覧表";

    // Grid columns read by the pick and the colours.
    static constexpr int Dno_Col = 1, Kind_Name_Col = 2, Urkbn_Col = 9, Rd_Col = 10;

protected:
    std::string Base_Sql() const override { return Filtered_Query().sql; }
    List_Query Base_Query() const override { return Filtered_Query(); }
    List_Query Filtered_Query() const override;
    void Load_Filters() override;
    void Row_Pick(int row) override;
    void New_Click() override {}
    void Open_Fresh() override;

private:
    void build_rows_choice();
    void build_date_filter();
    void Row_Color(int row);

    QButtonGroup* In_Rd_ = nullptr;
    In_Numeric* In_Dno_ = nullptr;
    Drop_Down_Filter* In_Urkbn_ = nullptr;
    std::array<In_Numeric*, 3> In_HTDATE_{};
    In_Numeric* In_Cncd_ = nullptr;
    InText* In_Cnname_ = nullptr;
    InText* In_Tdname_ = nullptr;
    InText* In_Hinmei_ = nullptr;
    Drop_Down_Filter* In_Kshoho_ = nullptr;
};

// Opens the list as a child of the frame: what menu entry 2 opens.
void B_Slip_List_Show();

// A screen opened over the list (the correction screen, a slip view) gives
// the front back to the list when it closes, and the list names itself in
// the frame's caption again.
void Slip_List_Front_When_Closed(platform::forms::Screen* screen);

}  // namespace orvane
