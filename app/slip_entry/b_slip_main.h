#pragma once
// B_Slip_Main: the sales-slip entry screen, the screen the shop uses most.
//
// One slip at a time: its kind, delivery date and time, the delivery
// destination and the orderer (who is also the billed customer) with the
// customer's terms, the goods description, a card message and remarks, and
// either the shop's own goods lines or the amounts of a relay order. The
// code fields show their master's codes in the side panel's code list.
//
// Other screens and routines reach this screen only by control name (the
// slip insert, the master updates, the relay member directory), so every
// control carries its designed name; the goods lines are handed over as
// Meisai_Lines(). The screen is hidden, not unloaded, when another screen
// is chosen, so a half-entered slip survives the switch.

#include <QDate>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/slip_entry/relay_slip_state.h"
#include "app/slip_entry/slip_masters_checked.h"
#include "app/slip_entry/slip_screen_form.h"
#include "platform/db/database.h"

class QCalendarWidget;

namespace platform::forms {
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

class Tel_Search;

class B_Slip_Main : public Slip_Screen_Form {
    Q_OBJECT
public:
    B_Slip_Main();
    ~B_Slip_Main() override;

    // The loaded screen, nullptr when there is none.
    static B_Slip_Main* Loaded();

    // Loads slip `number` (from DATA.mdb, else from the archive) into the
    // screen as the start of a new slip (slip_copy.cpp). A number found in
    // neither file changes nothing.
    void Slip_Copy(std::int64_t number);

    // Window of the screen, below the menu bar (twips).
    static constexpr int Left_Twips = 0;
    static constexpr int Top_Twips = 490;
    static constexpr int Width_Twips = 15175;
    static constexpr int Height_Twips = 9975;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- layout (b_slip_main_layout.cpp, b_slip_main_detail.cpp) ----------
    void build_slip_line();
    void build_destination_block();
    void build_orderer_block();
    void build_goods_header();
    void build_relay_frame();
    void build_special_notes();
    void build_button_bar();
    void build_side_panel();
    void set_enter_order();

    // ---- field wiring (b_slip_main.cpp) ------------------------------------
    void connect_fields();
    void track_changes(QWidget* field);
    // Getting the focus hides the code list and the telephone candidates.
    void hide_lists_on_focus(QWidget* field);
    void Hide_Lists();

    // ---- slip kind and detail frames (slip_kind.cpp) -----------------------
    void connect_slip_kind();
    void In_DENKBN_GotFocus();
    void In_DENKBN_Change();
    void In_DENKBN_LostFocus();
    void Meisai_Visible();
    void Kshoho_Change();

    // ---- customer terms (customer_terms.cpp) -------------------------------
    void connect_customer_terms();
    void In_KSHOHO_LostFocus();
    void In_SKHOHO_LostFocus();
    void In_SIME_LostFocus();
    // The shop's billing and tax methods and no closing day.
    void Terms_Defaults();

    // ---- relay detail fields (relay_fields.cpp) ----------------------------
    void connect_relay_fields();
    void Relay_Amount_LostFocus(In_Numeric* field, bool from_total);
    void In_JTANI_Geometry(bool focused);
    void In_JTANI_LostFocus();

    // ---- destination and orderer blocks (address_blocks.cpp) ---------------
    // The blocks' postal codes, addresses and postal-code browser are the
    // shared address block's; their codes fill them from the masters.
    void connect_address_blocks();
    // A changed code left.
    void Tcpy_Click();
    void Ccpy_Click();
    void CNsrc_Click();

    // ---- search by telephone number (address_blocks.cpp) -------------------
    void connect_tel_search();

    // ---- save, clear and copy commands (slip_commands.cpp) -----------------
    void connect_commands();
    // The whole-slip check: false after its message was shown, with the
    // field for the focus in `focus`.
    bool Slip_Check(QWidget*& focus);
    void B1_Click();
    void B2_Click();
    void B3_Click();
    void B4_Click();
    // Slip copy's steps (slip_copy.cpp).
    void Copy_Terms(std::int64_t customer);

    // ---- the screen's clear (slip_clear.cpp) -------------------------------
    void Slip_Clear();

    // ---- amounts, tax and totals (amounts.cpp) -----------------------------
    void connect_amounts();
    void Kingaku_Calc() override;
    void Total_Reverse_Calc();
    // False, changing nothing, when an amount typed or calculated would lie
    // beyond the money range.
    bool JTotal_Calc(bool from_total);
    // Runs a typed change of the goods lines. A change that refuses itself
    // (answers false: a typed amount beyond the money range) or that would
    // take a price, a line amount or a total beyond the range is undone:
    // lines, rows and totals as before, and `field` tells the user.
    void Lines_Change(In_Numeric* field, const std::function<bool()>& change);
    void Money_Refused(In_Numeric* field);
    void Hinmei_Set();
    // An amount field with the focus shows its amount as plain digits.
    void Show_Plain_Amount(In_Numeric* field);
    void In_TOTAL_GotFocus();
    void In_TOTAL_LostFocus();
    // The goods kind and the usage, whose names make the slip's goods name.
    void Goods_Kind_GotFocus(In_Numeric* field, QLabel* label, std::string_view query, std::string_view relay_query);
    void Goods_Kind_LostFocus(In_Numeric* field, QLabel* label, std::string_view master);

    // ---- goods lines (goods_lines.cpp) -------------------------------------
    void connect_goods_lines();
    void Default_Tax_Class_Fill(int row);
    void In_SHCD_GotFocus(int row);
    void In_SHCD_LostFocus(int row);
    // The goods of the code typed in row `row` into its line; false when
    // its price lies beyond the money range.
    bool Goods_Take(int row);
    void In_SHNAME_LostFocus(int row);
    void In_SU_LostFocus(int row);
    void In_TANI_GotFocus(int row);
    void In_TANI_LostFocus(int row);
    void In_TANKA_GotFocus(int row);
    void In_TANKA_LostFocus(int row);
    void In_KZKBN_GotFocus(int row);
    void In_KZKBN_LostFocus(int row);
    void In_HINMEI_LostFocus();

    // ---- code lists (code_lists.cpp) ---------------------------------------
    // The side panel's code list, at its place.
    void build_code_list();
    void connect_code_lists();
    // A code field got the focus: it becomes the active code field, with
    // `label` showing its name, and shows its list.
    void Code_Field_Focus(In_Numeric* field, QWidget* label, std::string_view query);
    // What a pick starts once the code is in the field: the name shown and
    // the field's follow-up.
    void Code_List_Picked(QWidget* field, const std::string& name);
    void Calendar_Click(const QDate& date);
    void In_Youcd_LostFocus();
    bool Is_Relay_Slip() const;

    // ---- state ------------------------------------------------------------
    // The name of the settings' initial tax class, looked up at load.
    std::string default_tax_class_name_;
    // The telephone search of both blocks (kind 1 the destination, 2 the
    // orderer).
    Tel_Search* tel_search_ = nullptr;
    // Set when a field refused an amount beyond the money range; the save
    // stops on it.
    bool money_refused_ = false;
    // The text the relay amount field with the focus had when it got it.
    std::string relay_amount_before_;
    // The one-case group this screen goes on with (its parent's number) and
    // its slips as they were after the screen's last save in it: what the
    // next send of the group holds them to.
    std::int64_t group_parent_ = 0;
    std::vector<Relay_Slip_State> group_shown_;
    // The slip's destination and customer as the last passed check
    // compared them: what the save holds a master change to.
    Slip_Masters_Checked checked_masters_;

    // ---- controls of this screen only (named as designed) ------------------
    // Slip line
    In_Numeric* In_DENKBN = nullptr;
    QLabel* L_DENKBN = nullptr;

    // Copy between the blocks, the orderer's search
    QPushButton* Ccpy = nullptr;
    QPushButton* Tcpy = nullptr;
    QPushButton* CNsrc = nullptr;

    // Goods header
    InText_Multi* In_BIKO = nullptr;

    // Relay detail
    In_Numeric* In_JKIN = nullptr;
    In_Numeric* In_JSHOKEI = nullptr;
    QLabel* L_Uchiwake = nullptr;

    // Special notes and button bar
    QFrame* Frame2 = nullptr;
    QLabel* ver = nullptr;

    // Side panel
    QFrame* Frame3 = nullptr;
    QCalendarWidget* MonthView1 = nullptr;
    QFrame* Fr_TDCN = nullptr;
    platform::forms::Grid* vaSpread2 = nullptr;
    platform::forms::GridDataControl* DATA2 = nullptr;
};

// Shows the sales-slip entry screen, loading it first when it is not loaded:
// what menu entry 0 opens.
B_Slip_Main& B_Slip_Main_Show();

}  // namespace orvane
