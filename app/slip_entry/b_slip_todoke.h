#pragma once
// B_Slip_Todoke: the destination picker. The user narrows the delivery
// destinations by code, name, address, phone parts and remarks, and picks
// one; the pick is loaded into Todoke_Rec and the window closes.

#include "app/slip_entry/picker_queries.h"
#include "app/slip_entry/picker_window.h"

namespace orvane {

class B_Slip_Todoke : public Picker_Window {
    Q_OBJECT
public:
    B_Slip_Todoke();

    // Shows a new picker modally; true when a row was picked (Todoke_Rec
    // then holds the destination, or Found 0 when its code is no longer in
    // the master), false when the window was closed without a pick.
    static bool Pick();

    // Rebuilds the query from the filters and refills the list.
    void Sql_Create();
    void Refill() override { Sql_Create(); }

    Todoke_Picker_Filters Filters() const;

protected:
    void Form_Load() override;
    void Row_Pick(int col, int row) override;

private:
    In_Numeric* In_Tdcd = nullptr;
    InText* In_Tdname = nullptr;
    InText* In_Tdaddr = nullptr;
    In_Numeric* In_Tdtel1 = nullptr;
    In_Numeric* In_Tdtel2 = nullptr;
    In_Numeric* In_Tdtel3 = nullptr;
    InText* In_Biko = nullptr;
};

}  // namespace orvane
