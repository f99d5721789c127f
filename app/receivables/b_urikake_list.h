#pragma once
// The receivables screen of the menu bar (month end): the balance rows of
// one closed month with the customer's name, the month chosen among the
// last closed month and the archived ones, narrowed by customer code and
// name, with the six column totals and the rows coloured by their balance.
// From here the month-end close and its cancel are started, each after its
// own panel; the list is exported, the balance list printed and a
// customer's detail opened view-only. What cannot be read (another
// terminal holding a file) is told, not shown as an empty list.

#include <QFrame>
#include <QLabel>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "app/core/screens/changed_flags.h"
#include "app/core/screens/list_routines.h"
#include "app/core/screens/work_list_screen.h"
#include "app/core/values/value.h"

namespace platform::forms {
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Drop_Down_Filter;
class In_Numeric;
class InText;

class B_Urikake_List : public Work_List_Screen {
    Q_OBJECT
public:
    B_Urikake_List();
    // The months offered, first the last closed month (entry 0 here).
    const std::vector<Date>& Gtdate_List() const { return gtdate_list_; }

    // The search fields into the conditions, and the list and totals again.
    void B_Urikake_List_Refresh();
    void B_Urikake_List_Total();
    // 1: every command usable; otherwise only a shown panel's buttons.
    void B_Urikake_List_Enable(int mode);
    void B_Urikake_List_Cancel_Enable();

    // The month text of the month box: "2013年 6月分".
    static std::string Month_Text(const Date& month);

    static constexpr const char* Frame_Caption = " 月末処理";
    static constexpr const char* Export_Title = "残高一覧";

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;

private:
    void build_band();
    void build_totals();
    void build_bar();
    QFrame* build_panel(const char* name);
    void build_close_panel();
    void build_cancel_panel();
    void connect_events();

    void Load_Months();
    void Month_Show();
    void Month_Click();
    void Show_List(const List_Query& rows);
    // A read that failed: remembered, so that the action tells it once.
    void Keep_Read_Failure(const char* what, const std::exception& e);
    void Tell_Unread();
    void Place_Totals();
    List_Query Current_Rows() const;
    void Row_Color(int row) override;
    void Row_Pick(int row);
    void Open_Panel(QFrame* panel);
    void Close_Panel(QFrame* panel);
    // Runs the close or the cancel from its panel; when the last closed
    // month is no longer the one shown (the work was done, or another
    // terminal had moved it), the screen is loaded anew on it, otherwise
    // the panel closes over the rows as they were shown.
    void Run(std::string (*work)(), const char* title, QFrame* panel);
    void Clear_Click();

    In_Numeric* In_Tscd = nullptr;
    InText* In_Name = nullptr;
    Drop_Down_Filter* In_Gtdate = nullptr;
    QLabel* totals_caption_ = nullptr;
    std::array<QLabel*, 6> totals_{};
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* L_SIME = nullptr;
    std::array<platform::forms::PictureButton*, 4> P_{};

    std::vector<Date> gtdate_list_;
    // What the current action could not read, to be told.
    std::string unread_;
    // The conditions as the last refresh left them.
    List_Query where_;
    Changed_Flags changed_;
};

// Opens the screen as a child of the frame (menu entry 6).
void B_Urikake_List_Show();

}  // namespace orvane
