#pragma once
// The customer list of the menu bar: every customer in a grid, narrowed by
// eleven filters in one row above it. Leaving a changed text filter, or
// choosing in a drop-down filter, runs the query again. A picked row opens
// the customer's detail screen; the buttons register a new customer (B1),
// show all again (B3), print the list (B4) and export it to a workbook (B5).

#include <QComboBox>
#include <functional>

#include "app/core/screens/list_screen.h"
#include "app/masters/tokuisaki_list_query.h"

namespace orvane {

class B_Tokuisaki_List : public List_Screen {
    Q_OBJECT
public:
    B_Tokuisaki_List();

    // Builds the query from the filters and shows its result.
    void Tokuisaki_List_Sql_Create() { List_Sql_Create(); }

    // The filters as they stand.
    Tokuisaki_List_Filters Filters() const;

    static constexpr const char* Frame_Caption = " 得意先一覧";
    static constexpr const char* Export_Title = "得意先一覧";
    static constexpr const char* Print_Title = "得意先一覧表";

protected:
    std::string Base_Sql() const override;
    List_Query Filtered_Query() const override;
    void Load_Filters() override;
    void Row_Pick(int row) override;
    void New_Click() override;
    void Open_Fresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* add_drop_down(const char* name, int left, int width);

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
};

// Opens the customer list as a child of the frame (the menu's opener).
void B_Tokuisaki_List_Show();

// Shows the quick registration screen B_Tokuisaki_Update modally. Until
// one is installed, the list's new-customer button opens nothing.
void Set_Tokuisaki_Update_Show(std::function<void()> show_modal);

}  // namespace orvane
