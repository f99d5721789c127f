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

#include "app/core/screens/changed_flags.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/slip_entry/customer_terms_block.h"
#include "app/slip_entry/line_amounts.h"
#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/name_label.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"

class QCalendarWidget;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Address_Block;
class Code_List;
class Tel_Search;

class B_Slip_Main : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Slip_Main();
    ~B_Slip_Main() override;

    // The loaded screen, nullptr when there is none.
    static B_Slip_Main* Loaded();

    // The goods lines of an own-shop slip, as the slip insert stores them.
    Meisai_Array& Meisai_Lines() { return meisai_lines_; }
    const Meisai_Array& Meisai_Lines() const { return meisai_lines_; }

    static constexpr int Rows = 5;  // goods rows shown at a time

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
    template <class T>
    using Row_Array = std::array<T*, Rows>;

    // ---- layout (b_slip_main_layout.cpp, b_slip_main_detail.cpp) ----------
    void build_slip_line();
    void build_destination_block();
    void build_orderer_block();
    void build_goods_header();
    void build_goods_frame();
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
    void Tokuisaki_Item_Visible();

    // ---- customer terms (customer_terms.cpp) -------------------------------
    void connect_customer_terms();
    void In_KSHOHO_LostFocus();
    void In_SKHOHO_LostFocus();
    void In_SIME_LostFocus();
    // The shop's billing and tax methods and no closing day.
    void Terms_Defaults();
    Customer_Terms_Block Terms_Block() const;

    // ---- relay detail fields (relay_fields.cpp) ----------------------------
    void connect_relay_fields();
    void Relay_Amount_LostFocus(In_Numeric* field, bool from_total);
    void In_JTANI_Geometry(bool focused);
    void In_JTANI_LostFocus();
    void Jsrc_Click();

    // ---- destination and orderer blocks (address_blocks.cpp) ---------------
    // The blocks' postal codes, addresses and postal-code browser are the
    // shared address block's; their codes fill them from the masters.
    void connect_address_blocks();
    void Todoke_Fill();
    void Tokuisaki_Fill();
    // A changed code left.
    void In_TDCD_LostFocus();
    void In_CNCD_LostFocus();
    void Tclr_Click();
    void Cclr_Click();
    void Tcpy_Click();
    void Ccpy_Click();
    void Tsrc_Click();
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
    Tax_Terms Terms() const;
    void Kingaku_Calc();
    void Total_Calc(int row);
    void Show_Totals(const Slip_Totals& sum);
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
    std::int64_t Line_Of(int row) const;
    void Row_Refresh(bool empty_past_last);
    void Clear_Row(int row, std::int64_t line_number);
    void Set_Scroll(int value, int maximum);
    void VScroll_Change();
    void Sins_Click();
    void Sclr_S_Click(int row);
    void Sclr_Click();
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
    // The tax class typed in row `row` into its line, with its name.
    void Tax_Class_Take(int row);
    void In_HINMEI_LostFocus();
    void Unit_Geometry(int row, bool focused);
    void Tax_Class_Geometry(int row, bool focused);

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
    Meisai_Array meisai_lines_;
    Changed_Flags changed_;
    // While off, a change of VScroll's value does not refill the rows.
    bool scroll_refresh_ = false;
    // The name of the settings' initial tax class, looked up at load.
    std::string default_tax_class_name_;
    std::unique_ptr<Code_List> code_list_;
    Address_Block* destination_ = nullptr;
    Address_Block* orderer_ = nullptr;
    // The telephone search of both blocks (kind 1 the destination, 2 the
    // orderer).
    Tel_Search* tel_search_ = nullptr;
    // Set when a field refused an amount beyond the money range; the save
    // stops on it.
    bool money_refused_ = false;
    // The text the relay amount field with the focus had when it got it.
    std::string relay_amount_before_;

    // ---- controls (named as designed) --------------------------------------
    // Slip line
    In_Numeric* In_DENKBN = nullptr;
    QLabel* L_DENKBN = nullptr;
    std::array<In_Numeric*, 3> In_HTDATE{};
    InText* In_HTTIME = nullptr;
    QLabel* L_UCHINO = nullptr;
    In_Numeric* In_UCHINO = nullptr;

    // Destination block
    QPushButton* Tclr = nullptr;
    QPushButton* Ccpy = nullptr;
    QPushButton* Tsrc = nullptr;
    QPushButton* TZsrc = nullptr;
    In_Numeric* In_TDCD = nullptr;
    In_Numeric* In_TDTEL1 = nullptr;
    In_Numeric* In_TDTEL2 = nullptr;
    In_Numeric* In_TDTEL3 = nullptr;
    QLabel* L_Tdzip = nullptr;
    InText* In_TDZIP = nullptr;
    QLabel* L_Tdaddr = nullptr;
    InText_Multi* In_TDADDR = nullptr;
    InText_Multi* In_TDNAME = nullptr;
    InText_Multi* In_TDBIKO = nullptr;

    // Orderer block
    QPushButton* Tcpy = nullptr;
    QPushButton* Cclr = nullptr;
    QPushButton* CNsrc = nullptr;
    QPushButton* CZsrc = nullptr;
    In_Numeric* In_CNCD = nullptr;
    In_Numeric* In_CNTEL1 = nullptr;
    In_Numeric* In_CNTEL2 = nullptr;
    In_Numeric* In_CNTEL3 = nullptr;
    InText* In_CNZIP = nullptr;
    InText_Multi* In_CNADDR = nullptr;
    InText_Multi* In_CNNAME = nullptr;
    In_Numeric* In_KSHOHO = nullptr;
    Name_Label* L_KSHOHO = nullptr;
    QLabel* C_SKHOHO = nullptr;
    In_Numeric* In_SKHOHO = nullptr;
    Name_Label* L_SKHOHO = nullptr;
    QLabel* C_KZHOHO = nullptr;
    In_Numeric* In_KZHOHO = nullptr;
    Name_Label* L_KZHOHO = nullptr;
    QLabel* C_SIME = nullptr;
    In_Numeric* In_SIME = nullptr;
    Name_Label* L_SIME = nullptr;

    // Goods header
    In_Numeric* In_HINSHU = nullptr;
    Name_Label* L_HINSHU = nullptr;
    In_Numeric* In_YOTO = nullptr;
    Name_Label* L_YOTO = nullptr;
    InText* In_HINMEI = nullptr;
    InText* In_ONO = nullptr;
    InText_Multi* In_FDBUN = nullptr;
    InText_Multi* In_BIKO = nullptr;

    // Own-shop goods lines
    QFrame* P_Meisai = nullptr;
    Row_Array<QLabel> L_Seq{};
    Row_Array<In_Numeric> In_SHCD{};
    Row_Array<InText> In_SHNAME{};
    Row_Array<In_Numeric> In_SU{};
    Row_Array<In_Numeric> In_TANI{};
    Row_Array<Name_Label> L_TANI{};
    Row_Array<In_Numeric> In_TANKA{};
    Row_Array<In_Numeric> In_KIN{};
    Row_Array<In_Numeric> In_KZKBN{};
    Row_Array<Name_Label> L_KZKBN{};
    Row_Array<QPushButton> Sclr_S{};
    QScrollBar* VScroll = nullptr;
    QPushButton* Sclr = nullptr;
    QPushButton* Sins = nullptr;
    In_Numeric* In_SHOKEI = nullptr;
    In_Numeric* In_TAX = nullptr;
    In_Numeric* In_TOTAL = nullptr;

    // Relay detail
    QFrame* J_Meisai = nullptr;
    In_Numeric* In_JSU = nullptr;
    In_Numeric* In_JTANI = nullptr;
    Name_Label* L_JTANI = nullptr;
    In_Numeric* In_JKIN = nullptr;
    In_Numeric* In_JTESU = nullptr;
    In_Numeric* In_JSHOKEIHI = nullptr;
    In_Numeric* In_JTOTAL = nullptr;
    In_Numeric* In_JTAX = nullptr;
    In_Numeric* In_JSHOKEI = nullptr;
    InText* In_Youcd = nullptr;
    QPushButton* Jsrc = nullptr;
    QLabel* o_Younm = nullptr;
    QLabel* o_Youaddr = nullptr;
    QLabel* o_Youtel = nullptr;
    QLabel* o_Youfax = nullptr;
    QLabel* L_Uchiwake = nullptr;

    // Special notes and button bar
    std::array<InText*, 3> In_TOKI{};
    QFrame* Frame2 = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    platform::forms::PictureButton* B5 = nullptr;
    QLabel* ver = nullptr;

    // Side panel
    platform::forms::Grid* vaSpread1 = nullptr;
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
