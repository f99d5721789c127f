#pragma once
// Slip_Screen_Form: what the slip entry screen and the slip correction screen have
// in common, written once for both.
//
// Both screens carry the same input controls under the same names (the
// slip insert, the master updates and the slip update read either screen
// by control name), the same five goods rows over the line array
// Meisai_Lines scrolled by VScroll, the same orderer's terms and the same
// arithmetic from lines to totals. Each screen adds its own controls, lays
// them out and handles its fields; the goods rows' scrolling, clearing,
// deleting and adding, and the line amounts with their totals, are here.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/screens/changed_flags.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/slip_entry/customer_terms_block.h"
#include "app/slip_entry/goods_frame_layout.h"
#include "app/slip_entry/line_amounts.h"
#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/name_label.h"
#include "platform/forms/screen.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace platform::forms {
class Grid;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Address_Block;
class Code_List;
struct Address_Block_Options;

class Slip_Screen_Form : public platform::forms::Screen {
    Q_OBJECT
public:
    static constexpr int Rows = 5;  // goods rows shown at a time

    // The goods lines of an own-shop slip, as the slip insert and the slip
    // update store them.
    Meisai_Array& Meisai_Lines() { return meisai_lines_; }
    const Meisai_Array& Meisai_Lines() const { return meisai_lines_; }

protected:
    // A borderless grey child of the frame named `name`, its goods rows laid
    // out by `goods`.
    Slip_Screen_Form(std::string_view name, const Goods_Frame_Layout& goods);
    ~Slip_Screen_Form() override;

    template <class T>
    using Row_Array = std::array<T*, Rows>;

    // ---- goods rows (slip_screen_form_rows.cpp) -----------------------------
    // The frame P_Meisai with its headings, five rows, scroll bar, buttons
    // and totals (slip_screen_form_goods_frame.cpp).
    void build_goods_frame();
    // The row buttons, the scroll bar and the name labels that lead to their
    // codes; the fields' own handlers are each screen's.
    void connect_goods_rows();
    std::int64_t Line_Of(int row) const;
    // Row `row` empty but for its number.
    void Row_Clear(int row, std::int64_t number);
    // Row `row` shows line `line` of Meisai_Lines.
    void Row_Show(int row, std::int64_t line);
    // Rows from VScroll's value: lines shown, rows past the last line
    // emptied (numbered on) when `empty_past_last`, else left as they are.
    void Rows_Show(bool empty_past_last);
    // Sets VScroll without its change event refilling the rows.
    void Set_Scroll(int value, int maximum);
    void VScroll_Change();
    // All lines cleared, the line of row `row` deleted, five empty lines
    // added.
    void Sclr_Click();
    void Sclr_S_Click(int row);
    void Sins_Click();
    // A unit code typed into row `row`: one the master knows gives the row's
    // line `known` as its code and the master's name; an unknown one gives
    // an existing line `unknown` without a name, and a row past the last
    // line stays no line.
    void Unit_Code_Take(int row, const std::string& typed, const std::string& known, const std::string& unknown);
    // The tax class typed in row `row` into its line, with its name; a
    // blank class leaves the line without one.
    void Tax_Class_Take(int row);
    // The unit and tax-class codes open beside their names while focused.
    void Unit_Geometry(int row, bool focused);
    void Tax_Class_Geometry(int row, bool focused);

    // ---- button bar (slip_screen_form_button_bar.cpp) -----------------------
    struct Bar_Texts {
        std::string_view caption, tooltip;
    };
    // B1 to B5 side by side from the left of `bar`.
    void build_bar_buttons(QWidget* bar, const std::array<Bar_Texts, 5>& texts);

    // ---- amounts (slip_screen_form_amounts.cpp) -----------------------------
    Tax_Terms Terms() const;
    // Line amounts (all lines for -1, else only the line of row `row`), the
    // tax, the subtotal and the total of an own-shop slip.
    void Total_Calc(int row);
    void Show_Totals(const Slip_Totals& sum);
    // The relay detail from its fields, `goods` the goods amount with tax,
    // the tax included when `taxable`; from the typed total when
    // `from_total`. False, changing nothing, when an amount would lie beyond
    // the money range.
    bool Relay_Amounts_Show(In_Numeric* goods, bool taxable, bool from_total);
    Customer_Terms_Block Terms_Block() const;

    // ---- address blocks (slip_screen_form_addresses.cpp) --------------------
    // The destination and orderer blocks over their designed fields; a code
    // left fills its block from the master.
    void Address_Blocks_Make(const Address_Block_Options& options);
    void Todoke_Fill();
    void Tokuisaki_Fill();
    // An unknown code keeps what was typed in its block.
    void Todoke_Code_Left();
    void Tokuisaki_Code_Left();
    void Tclr_Click();
    void Cclr_Click();
    void Tsrc_Click();
    // The delivering shop is picked from the member directory near the
    // destination's address.
    void Jsrc_Click();
    // The orderer's terms shown as far as its code asks for them.
    void Tokuisaki_Item_Visible();
    // The slip's amounts again after the orderer changed.
    virtual void Kingaku_Calc() = 0;

    // ---- shared layouts (slip_screen_form_layout.cpp) ------------------------
    struct Named {
        std::string_view name;
        int index;
    };
    struct Date_Line {
        Named date_caption, time_caption;
        int parent_no_digits;
    };
    // The delivery date in three parts on one white box from `box_left`,
    // the delivery time and the parent slip number on line `y`.
    void build_delivery_date_line(int box_left, int y, int h, const Date_Line& names);
    struct Relay_Amounts_Layout {
        // The captions' control name and the indexes of 数量, 税込金額,
        // 手数料, 諸経費, 総額 and (内消費税).
        std::string_view caption_name;
        std::array<int, 6> caption_index;
        int caption_width, field_left, quantity_width;
        int unit_left, unit_width, unit_name_left;
        // The goods amount with tax, named by each screen's design.
        std::string_view goods_name;
        int tax_caption_left;
    };
    // The relay detail's amounts at the left of J_Meisai; returns the goods
    // amount field.
    In_Numeric* build_relay_amounts(const Relay_Amounts_Layout& layout);
    struct Shop_Captions {
        Named shop, address, tel, fax;
    };
    // The delivering shop of the relay detail at the frame's right: code,
    // search button, name, address, telephone and fax, the boxes ending
    // `right` twips into J_Meisai.
    void build_relay_shop_block(const Shop_Captions& captions, int right);

    // The place of `w` in a row of controls, -1 when it is none of them.
    template <class Array>
    static int Index_In(const Array& controls, const QWidget* w) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == w) return static_cast<int>(i);
        return -1;
    }

    // ---- state ------------------------------------------------------------
    const Goods_Frame_Layout& goods_layout_;
    Meisai_Array meisai_lines_;
    Changed_Flags changed_;
    std::unique_ptr<Code_List> code_list_;
    Address_Block* destination_ = nullptr;
    Address_Block* orderer_ = nullptr;
    // While off, a change of VScroll's value does not refill the rows.
    bool scroll_refresh_on_ = false;

    // ---- controls both screens carry (named as designed) ---------------------
    // Slip line
    std::array<In_Numeric*, 3> In_HTDATE{};
    InText* In_HTTIME = nullptr;
    QLabel* L_UCHINO = nullptr;
    In_Numeric* In_UCHINO = nullptr;

    // Destination block
    QPushButton* Tclr = nullptr;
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

    // Orderer block with the customer's terms
    QPushButton* Cclr = nullptr;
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

    // Goods header and texts
    In_Numeric* In_HINSHU = nullptr;
    Name_Label* L_HINSHU = nullptr;
    In_Numeric* In_YOTO = nullptr;
    Name_Label* L_YOTO = nullptr;
    InText* In_HINMEI = nullptr;
    InText* In_ONO = nullptr;
    InText_Multi* In_FDBUN = nullptr;
    std::array<InText*, 3> In_TOKI{};

    // Own-shop goods rows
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
    In_Numeric* In_JTESU = nullptr;
    In_Numeric* In_JSHOKEIHI = nullptr;
    In_Numeric* In_JTOTAL = nullptr;
    In_Numeric* In_JTAX = nullptr;
    InText* In_Youcd = nullptr;
    QPushButton* Jsrc = nullptr;
    QLabel* o_Younm = nullptr;
    QLabel* o_Youaddr = nullptr;
    QLabel* o_Youtel = nullptr;
    QLabel* o_Youfax = nullptr;

    // Button bar and code list
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    platform::forms::PictureButton* B5 = nullptr;
    platform::forms::Grid* vaSpread1 = nullptr;
};

}  // namespace orvane
