#pragma once
// The monthly relay order status J_List (menu entry 3): a month of relay
// orders by delivery day (count, amount, fee) with the month's totals, the
// orders of one chosen day beside it (unsent ones yellow), the months
// before and after, and the day grid's export to a workbook.

#include <set>
#include <string>

#include "app/core/values/value.h"
#include "app/relay/j_list_data.h"
#include "app/relay/relay_screen.h"

class QLabel;
class QPushButton;

namespace platform::forms {
class Grid;
}

namespace orvane {

class J_List : public Relay_Screen {
    Q_OBJECT
public:
    J_List();

    platform::forms::Grid* vaSpread1 = nullptr;  // the days
    platform::forms::Grid* vaSpread2 = nullptr;  // the orders of the chosen day
    QLabel* SkDate = nullptr;
    QLabel* L_Hachu_Date = nullptr;
    QLabel* HSU = nullptr;
    QLabel* HKIN = nullptr;
    QLabel* HEKI = nullptr;
    QPushButton* B_BEF = nullptr;
    QPushButton* B_AFT = nullptr;
    QPushButton* B5 = nullptr;
    QPushButton* B6 = nullptr;
    QPushButton* B7 = nullptr;

    const Date& Shown_Month() const { return first_; }
    const J_Month_Totals& Month() const { return month_; }

    // Builds the shown month: the day grid, the totals, then day 1.
    void Month_Build();
    // Shows the orders of day `d` of the shown month.
    void Day_Build(int d);
    // Moves the shown month by `months` and builds it.
    void Month_Move(int months);

protected:
    void Form_Load() override;

private:
    void build_grids();
    void build_totals();
    void place_totals();
    void Export_Click();
    void Order_Pick(int row);
    // Reads one database file's part; a file that cannot be read is
    // reported (once for a month and its first day) and the screen shows
    // the rest.
    template <class Read>
    void read_part(const char* which, Read read);

    Date first_{};
    std::set<std::string> reported_;
    bool building_month_ = false;
    J_Month_Totals month_;
};

// Opens the screen non-modally in the frame (a loaded one comes to the front).
void J_List_Show();

}  // namespace orvane
