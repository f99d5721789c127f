#pragma once
// B_Slip_Ment ("伝票修正"): the screen on which one stored sales slip of
// DATA.mdb is corrected, deleted, printed again, sent to the relay site or
// looked up there.
//
// It is the entry screen's twin: its input controls carry the entry
// screen's names, so that the checks, the master updates and the slip
// update read both screens alike by control name. The slip's number and
// kind are fixed when the screen is opened (Slip_Ment_Open); the load fills
// every field from the stored slip, an own-shop slip's lines into
// Meisai_Lines() and the five goods rows, a relay slip's into the relay
// detail.
//
// Setting a field's text from code fires its change handler, as typing
// would: the load's write of the collection method runs Kshoho_Change in
// the middle of the load, with the orderer's code already in place.
//
// While the user corrects the slip, leaving a changed field looks its code
// up and shows the name (nothing is asked: an unknown code gives an empty
// name, a default or 0, and the save's check says what is wrong), fills a
// party from its master or an address from its postal code, and
// recomputes the amounts; the code fields show their lists in the side
// panel.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/slip_edit/slip_as_shown.h"
#include "app/slip_entry/relay_slip_state.h"
#include "app/slip_entry/slip_masters_checked.h"
#include "app/slip_entry/slip_screen_form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace orvane {

struct Stored_Slip;

class B_Slip_Ment : public Slip_Screen_Form {
    Q_OBJECT
public:
    B_Slip_Ment();
    ~B_Slip_Ment() override;

    // The loaded screen, nullptr when there is none.
    static B_Slip_Ment* Loaded();

    static constexpr int Width_Twips = 15175;
    static constexpr int Height_Twips = 10465;

    // The slip the screen holds (0 before its load).
    std::int64_t Slip_Dno() const { return dno_; }
    // Whether the load found the slip; a screen without it closes.
    bool Slip_Loaded() const { return slip_loaded_; }

    // ---- the routines the screen's handlers run ---------------------------
    // The collection method changed: its name, the billing terms from the
    // customer (credit) or the shop (otherwise), then what is shown and the
    // amounts.
    void Kshoho_Change();
    // The amounts of the slip's kind: Total_Calc(-1) or JTotal_Calc(false).
    void Kingaku_Calc() override;
    using Slip_Screen_Form::Total_Calc;
    // A total typed into In_TOTAL taken over by the first line.
    void Total_Reverse_Calc();
    // The relay detail; from the typed total when `reverse`. False, changing
    // nothing, when an amount would lie beyond the money range.
    bool JTotal_Calc(bool reverse);
    // The goods name from the usage and kind names; on an own-shop slip it
    // is also the first line's name.
    void Hinmei_Set();
    // The whole-slip check: false after its message was shown beside B1 and
    // the focus put on the rule's field.
    bool Slip_Check();

    // Save (B1) and delete (B2).
    void B1_Click();
    void B2_Click();

    // The code list: the code field with the focus shows its master's codes
    // (the list follows its keys); a pick takes the code into the field.
    Code_List& Code_List_Of() { return *code_list_; }

    // The goods rows: all lines cleared, the line of row `row` deleted,
    // five empty lines added.
    using Slip_Screen_Form::Sclr_Click;
    using Slip_Screen_Form::Sclr_S_Click;
    using Slip_Screen_Form::Sins_Click;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // ---- controls (b_slip_ment_layout.cpp) ---------------------------------
    void build_slip_line();
    void build_destination_block();
    void build_orderer_block();
    void build_goods_header();
    void build_relay_frame();
    void build_button_bar();
    void build_side_panel();
    void set_enter_order();
    void connect_fields();
    void connect_commands();

    // ---- field handling (b_slip_ment_fields.cpp) --------------------------
    void connect_header_fields();
    void connect_relay_fields();
    void track(QWidget* field);
    void Hide_List_On_Focus(QWidget* field);
    // A code field got the focus: its changed flag cleared, its list shown
    // with `label` for the picked code's name.
    void Code_Field_Focus(In_Numeric* field, QWidget* label, std::string_view query);
    void In_KSHOHO_LostFocus();
    void In_SKHOHO_LostFocus();
    void In_SIME_LostFocus();
    void Kind_Name_LostFocus(In_Numeric* field, QLabel* label, std::string_view master);
    void In_Youcd_LostFocus();
    void Relay_Unit_Geometry(bool focused);
    void In_JTANI_LostFocus();
    void Relay_Amount_GotFocus(In_Numeric* field);
    void Relay_Amount_LostFocus(In_Numeric* field, bool from_total);
    void In_TOTAL_GotFocus();
    void In_TOTAL_LostFocus();

    // ---- goods fields (b_slip_ment_rows.cpp) ------------------------------
    void connect_goods_fields();
    void In_SHCD_LostFocus(int row);
    void In_SHNAME_LostFocus(int row);
    void In_SU_LostFocus(int row);
    void In_TANI_LostFocus(int row);
    void In_TANKA_GotFocus(int row);
    void In_TANKA_LostFocus(int row);
    void In_KZKBN_LostFocus(int row);

    // ---- code list (b_slip_ment_code_list.cpp) ------------------------------
    void connect_code_list();
    void Code_List_Picked(QWidget* field, const std::string& name);

    // ---- commands (b_slip_ment_commands.cpp) --------------------------------
    void Print_Click(int kind);
    void B5_Click();
    void Csrc_Click();
    void Crireki_Click();

    // ---- the load (b_slip_ment_load.cpp) ---------------------------------------
    bool Slip_Load();
    void Load_Header(const Stored_Slip& s);
    void Load_Own_Shop(const Stored_Slip& s);
    void Load_Relay(const Stored_Slip& s);

    // ---- goods name -------------------------------------------------------
    // The goods name as the first line's name: stored with line 1, and shown
    // in row 0 when row 0 shows line 1.
    void First_Line_Name(const std::string& name);
    void In_HINMEI_LostFocus();

    // ---- state ------------------------------------------------------------
    std::int64_t dno_ = 0;
    int urkbn_ = 0;
    std::int64_t send_dno_ = 0;
    // The relay group's slips as the screen read them with its slip (this
    // one's after its own update changed its sent state): what the update's
    // sent-state switch and a send hold them to.
    std::vector<Relay_Slip_State> shown_group_;
    // This slip's entry there; none for an own-shop slip (or one whose
    // group could not be read).
    Relay_Slip_State* shown_own();
    std::optional<Relay_Slip_State> shown_relay();
    // The slip as the screen read it (as its own update left it since):
    // what the update and the delete hold it to.
    Slip_As_Shown shown_slip_;
    // The slip's destination and customer as the last passed check
    // compared them: what the save holds a master change to.
    Slip_Masters_Checked checked_masters_;
    bool slip_loaded_ = false;
    // Set by a change of In_HINMEI since it got the focus.
    bool hinmei_changed_ = false;

    // ---- controls of this screen only (named as designed) ------------------
    // Slip and dates
    QLabel* L_DNO = nullptr;
    QLabel* L_JCDATE = nullptr;
    QLabel* L_KSDATE = nullptr;
    QLabel* L_SSDATE = nullptr;

    // Orderer
    QPushButton* Csrc = nullptr;
    QPushButton* Crireki = nullptr;

    // Goods and texts
    InText_Multi* In_Biko = nullptr;
    QLabel* L_BIKO = nullptr;

    // Relay detail
    In_Numeric* In_JTANKA = nullptr;
    InText_Multi* In_JBiko = nullptr;
    InText* In_Cdno = nullptr;
    InText* In_Kaiji = nullptr;
    QCheckBox* In_SSchk = nullptr;

    // Buttons
    QFrame* Frame1 = nullptr;
    QPushButton* EXIT = nullptr;
};

// Shows the correction screen for slip `dno` (Slip_Save_Rec holds its
// number and kind): a screen holding another slip is closed first and the
// slip loaded anew; a screen holding `dno` comes to the front. A slip the
// load cannot find closes the screen again.
void B_Slip_Ment_Show(std::int64_t dno);

}  // namespace orvane
