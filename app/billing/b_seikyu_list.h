#pragma once
// The invoice list (請求一覧): the invoices of DATA.mdb, which are each
// customer's latest, narrowed by invoice number, issue date, closing date,
// customer name and code. A picked row opens the invoice in the invoice
// view with the cancel offered; the list prints and exports itself; B6 goes
// back to the invoice run.

#include <array>
#include <cstdint>

#include "app/billing/seikyu_history_query.h"
#include "app/core/screens/list_screen.h"

namespace orvane {

class B_Seikyu_List : public List_Screen {
    Q_OBJECT
public:
    B_Seikyu_List();

    Seikyu_History_Filters Filters() const;
    // After the invoice view cancelled an invoice: the same query again,
    // scrolled to `key` when the list still holds it.
    void Refresh_After_Cancel(std::int64_t key) { Refresh_After_Edit(key); }

    static constexpr const char* Frame_Caption = " 請求一覧";
    static constexpr const char* Export_Title = "請求一覧";
    static constexpr const char* Print_Title = "請求一覧表";

protected:
    std::string Base_Sql() const override;
    List_Query Filtered_Query() const override;
    void Row_Pick(int row) override;
    void New_Click() override {}
    void Open_Fresh() override;

private:
    std::array<In_Numeric*, 3> date_filter(const char* name, int left);

    In_Numeric* In_Sno_ = nullptr;
    std::array<In_Numeric*, 3> In_SkDate_{};
    std::array<In_Numeric*, 3> In_SmDate_{};
    In_Numeric* In_Tscd_ = nullptr;
    InText* In_Tskana_ = nullptr;
};

// Shows the list as a child of the frame (the invoice-run screen's list
// button, after that screen has gone).
void B_Seikyu_List_Show();

}  // namespace orvane
