#pragma once
// The payment list: the open payments (現在分), the invoiced ones of the
// archive (過去分) or both (全て), newest first, narrowed by date parts,
// customer, account holder, method and total. Rows that may no longer be
// changed are yellow. A picked row opens its payment in the payment dialog
// (read-only when it may not change); the list prints itself on the
// default printer and exports itself. B6 switches to the payment-entry
// customer list.

#include <QButtonGroup>
#include <array>

#include "app/core/screens/list_screen.h"
#include "app/receivables/nyukin_list_query.h"

namespace orvane {

class Drop_Down_Filter;

class B_Nyukin_List : public List_Screen {
    Q_OBJECT
public:
    B_Nyukin_List();

    Nyukin_List_Filters Filters() const;

    static constexpr const char* Frame_Caption = " 入金一覧";
    static constexpr const char* Export_Title = "入金一覧";
    static constexpr const char* Print_Title = "入金一覧表";

protected:
    std::string Base_Sql() const override;
    List_Query Filtered_Query() const override;
    void Load_Filters() override;
    void Row_Pick(int row) override;
    void New_Click() override {}
    void Open_Fresh() override;

private:
    void build_rows_choice();
    void build_date_filter();
    void Row_Color(int row);
    void In_Kin_GotFocus();
    void In_Kin_LostFocus();

    QButtonGroup* In_Rd_ = nullptr;
    std::array<In_Numeric*, 3> In_Nydate_{};  // year, month, day: In_Nydate(1) to (3)
    In_Numeric* In_Tscd_ = nullptr;
    InText* In_Tsname_ = nullptr;
    InText* In_Koza_ = nullptr;
    Drop_Down_Filter* In_Nyhoho_ = nullptr;
    In_Numeric* In_Kin_ = nullptr;
};

// Opens the list as a child of the frame (the customer list's B6).
void B_Nyukin_List_Show();

}  // namespace orvane
