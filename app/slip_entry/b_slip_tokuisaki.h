#pragma once
// B_Slip_Tokuisaki: the customer picker. The user narrows the customers by
// code, name, address, phone parts, collection method and closing day, and
// picks one; the pick is loaded into Tokuisaki_Rec and the window closes.

#include <QComboBox>

#include "app/slip_entry/picker_queries.h"
#include "app/slip_entry/picker_window.h"

namespace orvane {

class B_Slip_Tokuisaki : public Picker_Window {
    Q_OBJECT
public:
    B_Slip_Tokuisaki();

    // Shows a new picker modally; true when a customer was picked (then
    // Tokuisaki_Rec holds it), false when the window was closed without.
    static bool Pick();

    // Rebuilds the query from the filters and refills the list.
    void Tokuisaki_Sql_Create();
    void Refill() override { Tokuisaki_Sql_Create(); }

    Tokuisaki_Picker_Filters Filters() const;

protected:
    void Form_Load() override;
    void Load_Lists() override;
    void Row_Pick(int col, int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* drop_down(std::string_view name, int left, int width);

    In_Numeric* In_Tscd = nullptr;
    InText* In_Tsname = nullptr;
    InText* In_Tsaddr = nullptr;
    In_Numeric* In_Tstel1 = nullptr;
    In_Numeric* In_Tstel2 = nullptr;
    In_Numeric* In_Tstel3 = nullptr;
    QComboBox* In_Kshoho = nullptr;
    QComboBox* In_Sime = nullptr;
};

}  // namespace orvane
