#pragma once
// The invoice-run screen (menu entry 4): the user chooses a closing-day code
// and a closing date, aggregates the invoice candidates into W_SEIKYU, ticks
// in the grid which to close and which to print (one row at a time, or all
// rows through the tick cycle of In_Chk), narrows the grid by customer code
// and name, prints it as the check list, exports it, and goes on to the
// commit, the reprint of the last invoice document and the invoice list.

#include <cstdint>
#include <vector>

#include "app/core/changed_flags.h"
#include "app/core/value.h"
#include "app/core/work_list_screen.h"

namespace platform::forms {
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Drop_Down_Filter;
class In_Numeric;
class InText;

class B_Seikyu : public Work_List_Screen {
    Q_OBJECT
public:
    B_Seikyu();
    // The SIME codes of the In_Sime entries and the dates of the In_Simebi
    // entries, in the lists' order.
    const std::vector<std::int64_t>& Sime_Codes() const { return sime_codes_; }
    const std::vector<Date>& Simebi_Dates() const { return simebi_dates_; }
    int Tick_Cycle() const { return tick_cycle_; }

    // The grid's query again, from the two filters.
    void B_Seikyu_Refresh();
    // The closing dates of the code whose entry text is `code_text`.
    void Simebi_List_Fill(const std::string& code_text);

    static constexpr const char* Frame_Caption = " 請求処理";
    static constexpr const char* Check_List_Title = "請求ﾁｪｯｸﾘｽﾄ";

protected:
    void Form_Load() override;

private:
    void build_band();
    void build_bar();
    void connect_events();
    void Load_Codes();

    void Row_Color(int row) override;
    void Tick_Click(int col, int row, bool on);
    void In_Chk_Click();
    void B1_Click();
    void B2_Click();
    void B4_Click();

    platform::forms::PictureButton* In_Chk = nullptr;
    In_Numeric* In_Tscd = nullptr;
    InText* In_Tsname = nullptr;
    Drop_Down_Filter* In_Sime = nullptr;
    Drop_Down_Filter* In_Simebi = nullptr;
    platform::forms::PictureButton* B6 = nullptr;

    std::vector<std::int64_t> sime_codes_;
    std::vector<Date> simebi_dates_;
    Changed_Flags changed_;
    bool grid_has_focus_ = false;
    int tick_cycle_ = 0;
};

// Empties W_SEIKYU and W_SEIKYUS and shows the screen as a child of the
// frame, a loaded one replaced (the menu's billing button, and the invoice
// list's way back).
void Seikyu_Open();

}  // namespace orvane
