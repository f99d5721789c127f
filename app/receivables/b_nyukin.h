#pragma once
// The payment-entry customer list of the menu bar: the credit customers
// with their balances, narrowed by seven typed filters and a balance kind,
// customers without a balance in yellow. A picked customer gets a new
// payment in the payment dialog, after which the list shows the new
// balance. B3 starts the list afresh, B5 exports it, B6 switches to the
// payment list.

#include "app/core/screens/list_screen.h"
#include "app/receivables/nyukin_customer_query.h"

namespace orvane {

class Drop_Down_Filter;

class B_Nyukin : public List_Screen {
    Q_OBJECT
public:
    B_Nyukin();

    Nyukin_Customer_Filters Filters() const;

    static constexpr const char* Frame_Caption = " 入金処理";
    static constexpr const char* Export_Title = "入金候補";

protected:
    std::string Base_Sql() const override;
    List_Query Filtered_Query() const override;
    void Load_Filters() override;
    void Row_Pick(int row) override;
    void New_Click() override {}
    void Open_Fresh() override;

private:
    void Row_Color(int row);

    In_Numeric* In_Tscd_ = nullptr;
    InText* In_Tsname_ = nullptr;
    InText* In_Addr_ = nullptr;
    InText* In_Koza_ = nullptr;
    In_Numeric* In_Tel1_ = nullptr;
    In_Numeric* In_Tel2_ = nullptr;
    In_Numeric* In_Tel3_ = nullptr;
    Drop_Down_Filter* In_Kin_ = nullptr;
};

// Opens the list as a child of the frame (menu entry 5, and the payment
// list's B6).
void B_Nyukin_Show();

}  // namespace orvane
