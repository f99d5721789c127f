#pragma once
// The delivery-destination list of the menu bar: every destination in a
// grid, narrowed by seven filters in one row above it; leaving a changed
// filter runs the query again. A picked row opens the destination for
// correction or delete, B1 registers a new one (both in B_Todoke_Ment, after
// which the list runs its query again), B3 shows all again, B4 prints the
// list and B5 exports it to a workbook.

#include "app/core/screens/list_screen.h"
#include "app/masters/todoke_list_query.h"

namespace orvane {

class B_Todoke_List : public List_Screen {
    Q_OBJECT
public:
    B_Todoke_List();

    // Builds the query from the filters and shows its result.
    void Todoke_List_Sql_Create() { List_Sql_Create(); }

    // The filters as they stand.
    Todoke_List_Filters Filters() const;

    static constexpr const char* Frame_Caption = " 届け先一覧";
    static constexpr const char* Export_Title = "届け先一覧";
    static constexpr const char* Print_Title = "届け先一覧表";

protected:
    std::string Base_Sql() const override;
    List_Query Filtered_Query() const override;
    void Row_Pick(int row) override;
    void New_Click() override;
    void Open_Fresh() override;

private:
    In_Numeric* In_Tdcd_ = nullptr;
    InText* In_Tdname_ = nullptr;
    InText* In_Tdaddr_ = nullptr;
    In_Numeric* In_Tdtel1_ = nullptr;
    In_Numeric* In_Tdtel2_ = nullptr;
    In_Numeric* In_Tdtel3_ = nullptr;
    InText* In_Biko_ = nullptr;
};

// Opens the destination list as a child of the frame (the menu's opener).
void B_Todoke_List_Show();

}  // namespace orvane
