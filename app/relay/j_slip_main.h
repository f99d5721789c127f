#pragma once
// J_Slip_Main: the relay order entry screen. One relay order handed to a
// partner shop of the relay network: the delivery destination and the
// orderer (filled from the masters, the pickers, the phone list and the
// postal lookups), three wished kinds of goods, purpose, quantity, unit and
// amounts, the card message, the provisional delivering shop (taken from
// the member directory), the wished dates and time, the receipt return,
// the person in charge, an order number and the shop's own memo, and the
// choices of order form, data sending and slip printing.
//
// Its register button only runs the entry check: the screen stores
// nothing. Code fields show their code list (a fixed table or their
// master) and their name beside them; the wished dates open a calendar.
// Other screens reach its fields by control name (the member take-over),
// so every control carries its designed name.

#include <QDate>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/screens/changed_flags.h"
#include "app/relay/j_code_tables.h"
#include "app/relay/j_slip_rules.h"
#include "app/relay/relay_screen.h"

class QButtonGroup;
class QCalendarWidget;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform::forms {
class Grid;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Address_Block;
class Code_List;
class In_Numeric;
class InText;
class InText_Multi;
class Name_Label;

namespace relay {
class J_Tel_List;
}

class J_Slip_Main : public Relay_Screen {
    Q_OBJECT
public:
    J_Slip_Main();
    ~J_Slip_Main() override;

    // The loaded screen, nullptr when there is none.
    static J_Slip_Main* Loaded();

    static constexpr int Goods_Rows = 3;

    // ---- routines of the screen -------------------------------------------
    // The entry check (j_slip_main_check.cpp): true when every rule passed;
    // false after the first failing rule showed its message and focused its
    // field, after a "いいえ", or when the to-date was just filled in.
    bool J_Slip_Check();
    // The presets (j_slip_main_clear.cpp): 0 the whole screen, 1 the
    // destination block, 2 the orderer block; any other mode does nothing.
    void J_Slip_Clear(int mode);
    // The pop-up of a field that got the focus (j_slip_main_popups.cpp): the
    // calendar, the code list of a fixed table or of `sql`, or none.
    void J_Popup_Show(QWidget* field, std::string_view sql);
    // Up, Down and Enter of a code field while its list is shown.
    void J_Code_List_Key(int key_code, int shift, QWidget* field, QLabel* label);
    // The phone list of a side (1 destination, 2 orderer) from its parts.
    void J_Tel_List_Show(int kind);
    // Up, Down and Enter of a phone part while the phone list is shown.
    void J_Tel_List_Key(int key_code, int shift, In_Numeric* code_field);
    // Tax and total from the parts (0), or tax and flower price from the
    // total (1).
    void J_Amount_Calc(int mode);
    // The texts of the screen's fields by control name, as the check reads
    // them.
    relay::J_Slip_Entry Entry() const;
    const relay::J_Code_Tables& Code_Tables() const { return tables_; }

    // ---- buttons and option groups -----------------------------------------
    void B1_Click();
    void B2_Click();
    void B6_Click();
    void B7_Click();
    void Ckeitai_Click(int index);
    void O1_Click(int index);
    void O2_Click(int index);
    int Ckeitai_Index() const;

    // ---- lookups (j_slip_main_lookups.cpp) ---------------------------------
    // A code left changed: the destination or customer of that code.
    void Todoke_By_Code();
    void Tokuisaki_By_Code();
    void Tsrc_Click();
    void CNsrc_Click();
    void Jsrc_Click();

    Address_Block* Destination() const { return destination_; }
    Address_Block* Orderer() const { return orderer_; }
    Code_List* Codes() const { return code_list_; }
    relay::J_Tel_List* Phones() const { return tel_list_; }

    // ---- controls (named as designed) --------------------------------------
    // Order form, data sending, slip printing.
    std::array<QRadioButton*, 3> Ckeitai{};
    std::array<QRadioButton*, 2> O1{};
    std::array<QRadioButton*, 3> O2{};
    QLabel* L_UCHINO = nullptr;
    In_Numeric* In_UCHINO = nullptr;
    QPushButton* UCsrc = nullptr;

    // Destination.
    QPushButton* Tclr = nullptr;
    In_Numeric* In_TDCD = nullptr;
    QPushButton* Tsrc = nullptr;
    In_Numeric* In_TDTEL1 = nullptr;
    In_Numeric* In_TDTEL2 = nullptr;
    In_Numeric* In_TDTEL3 = nullptr;
    InText* In_TDOTHERTEL = nullptr;
    InText* In_TDZIP = nullptr;
    QPushButton* TZsrc = nullptr;
    InText* In_TDADDR = nullptr;
    InText* In_TDNAME = nullptr;
    InText* In_TDKANA = nullptr;
    InText* In_TDSETAI = nullptr;
    In_Numeric* In_TDSEX = nullptr;
    Name_Label* L_TDSEX = nullptr;
    In_Numeric* In_TDOLD = nullptr;
    Name_Label* L_TDOLD = nullptr;

    // Orderer.
    QPushButton* Cclr = nullptr;
    In_Numeric* In_CNCD = nullptr;
    QPushButton* CNsrc = nullptr;
    In_Numeric* In_CNTEL1 = nullptr;
    In_Numeric* In_CNTEL2 = nullptr;
    In_Numeric* In_CNTEL3 = nullptr;
    InText* In_CNOTHERTEL = nullptr;
    InText* In_CNZIP = nullptr;
    QPushButton* CZsrc = nullptr;
    InText* In_CNADDR = nullptr;
    InText* In_CNNAME = nullptr;
    InText* In_CNKANA = nullptr;
    In_Numeric* In_Cmail = nullptr;
    Name_Label* L_Cmail = nullptr;
    InText* In_MAIL = nullptr;
    In_Numeric* In_CNSEX = nullptr;
    Name_Label* L_CNSEX = nullptr;
    In_Numeric* In_CNOLD = nullptr;
    Name_Label* L_CNOLD = nullptr;
    In_Numeric* In_KSHOHO = nullptr;
    Name_Label* L_KSHOHO = nullptr;

    // Goods rows, purpose, quantity, unit and amounts.
    std::array<In_Numeric*, Goods_Rows> In_Sgaido{};
    std::array<In_Numeric*, Goods_Rows> In_Hinshu{};
    std::array<Name_Label*, Goods_Rows> L_Hinshu{};
    std::array<InText*, Goods_Rows> In_HinshuOther{};
    std::array<InText*, Goods_Rows> In_Hinmei{};
    In_Numeric* In_YOTO = nullptr;
    Name_Label* L_Yoto = nullptr;
    InText* In_Yotonm = nullptr;
    In_Numeric* In_JSU = nullptr;
    Name_Label* L_JTANI = nullptr;
    In_Numeric* In_JTANI = nullptr;
    In_Numeric* In_JKIN = nullptr;
    In_Numeric* In_JHAITATU = nullptr;
    QLabel* L_Tax = nullptr;
    QLabel* L_Tesu = nullptr;
    In_Numeric* In_JSHOKEIHI = nullptr;
    In_Numeric* In_JTOTAL = nullptr;
    InText_Multi* In_BIKO = nullptr;
    In_Numeric* In_Msgcd = nullptr;
    Name_Label* L_MSGCD = nullptr;
    InText_Multi* In_FDBUN = nullptr;

    // Delivering shop, dates, receipt and the rest.
    InText* In_Youcd = nullptr;
    QPushButton* Jsrc = nullptr;
    QLabel* o_Younm = nullptr;
    QLabel* o_Youaddr = nullptr;
    QLabel* o_Youtel = nullptr;
    QLabel* o_Youfax = nullptr;
    InText* In_HTDATEF = nullptr;
    InText* In_HTDATET = nullptr;
    InText* In_HTTIME = nullptr;
    In_Numeric* In_JURYO = nullptr;
    Name_Label* L_JURYO = nullptr;
    InText* In_TANTO = nullptr;
    In_Numeric* In_ONO = nullptr;
    InText* In_TOKI = nullptr;

    // Buttons and pop-ups.
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    platform::forms::PictureButton* B5 = nullptr;
    QPushButton* B6 = nullptr;
    QPushButton* B7 = nullptr;
    QCalendarWidget* MonthView1 = nullptr;
    platform::forms::Grid* vaSpread1 = nullptr;  // the code list
    platform::forms::Grid* vaSpread2 = nullptr;  // the phone list

    // The input fields in tab order (In_UCHINO first, In_TOKI last).
    const std::vector<QWidget*>& Tab_Order() const { return tab_order_; }

    // Geometry of the screen (twips), against which the code list is placed.
    static constexpr int Screen_Width = Width_Twips;
    static constexpr int Screen_Height = Height_Twips;
    // The unit field's width while it has the focus, and after it lost it.
    static constexpr int Unit_Open_Width = 495;

protected:
    void Form_Load() override;

private:
    // ---- layout (j_slip_main_layout.cpp) -----------------------------------
    void build_options();
    void build_destination();
    void build_orderer();
    void build_goods();
    void build_amounts();
    void build_side();
    void build_buttons();
    void build_popups();
    void set_tab_order();

    // ---- field wiring (j_slip_main.cpp) ------------------------------------
    void connect_fields();
    void connect_option_groups();
    void connect_buttons();
    // Gets the focus: the pop-ups hidden, or the field's own shown.
    void popup_on_focus(QWidget* field, std::string_view sql = {});
    // A field whose leaving acts while it changed since its focus.
    void flagged(QWidget* field, std::string_view sql = {});
    void code_keys(In_Numeric* field, QLabel* label);
    void Fixed_Code_LostFocus(In_Numeric* field, QLabel* label, const relay::J_Code_Table& table);
    void Master_Code_LostFocus(In_Numeric* field, QLabel* label, const char* kind);
    void In_YOTO_LostFocus();
    void In_JTANI_Width(int twips);
    void Wish_Date_LostFocus(InText* field);
    void Option_Colors(QRadioButton* chosen, const std::vector<QRadioButton*>& group);
    void Purpose_Name_Show(bool shown);

    // ---- lookups (j_slip_main_lookups.cpp) ---------------------------------
    void connect_lookups();
    void Todoke_Fill();
    void Tokuisaki_Fill(bool method_always);

    // ---- pop-ups (j_slip_main_popups.cpp) ----------------------------------
    void connect_popups();
    void Code_List_Mark(const QWidget* field);
    void Calendar_Show(InText* field);
    void Calendar_Click(const QDate& date);
    // Moves the focus to the field the check names (a hidden purpose name
    // is shown first).
    void Focus_Field(const std::string& name);

    relay::J_Code_Tables tables_;
    Changed_Flags changed_;
    Address_Block* destination_ = nullptr;
    Address_Block* orderer_ = nullptr;
    Code_List* code_list_ = nullptr;
    relay::J_Tel_List* tel_list_ = nullptr;
    QButtonGroup* ckeitai_group_ = nullptr;
    QButtonGroup* o1_group_ = nullptr;
    QButtonGroup* o2_group_ = nullptr;
    std::vector<QWidget*> tab_order_;
};

// Shows the relay order entry screen, loading it when it is not loaded.
void J_Slip_Main_Show();

}  // namespace orvane
