/*
 * Builds and wires the relay order entry screen. The constructor lays out the controls and then
 * connects fields, option groups, buttons, lookups and pop-ups; Form_Load loads the code tables
 * and presets the whole screen. Most fields follow one pattern: getting the focus clears the
 * field's changed flag and shows its pop-up, an edit sets the flag, and leaving acts only while
 * the flag is set. The action is filling a code's name, recalculating the amounts or rewriting a
 * date. Entry gathers the fields' texts by control name, in tab order, for the entry check.
 */
#include "app/relay/j_slip_main.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_amount_calc.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/j_list.h"
#include "app/relay/j_wish_date.h"
#include "app/slip_entry/name_label.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_text.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/keys.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Foreground of the chosen button of each option group; the other buttons take the system button
// text colour.
constexpr pf::OleColor Chosen_Red = 0x000000FF;

// The queries of the master code fields' lists: the relay code set only,
// but every collection method.
constexpr std::string_view Kshoho_Query = "SELECT M_KSHOHO.KSHOHO AS CD, M_KSHOHO.KSHOHONM AS NM FROM M_KSHOHO;";
constexpr std::string_view Hinshu_Query =
    "SELECT M_HINSHU.HINSHU AS CD, M_HINSHU.HINSHUNM AS NM FROM M_HINSHU WHERE JFLG <> 0 ORDER BY M_HINSHU.HINSHU;";
constexpr std::string_view Yoto_Query =
    "SELECT M_YOTO.YOTO AS CD, M_YOTO.YOTONM AS NM FROM M_YOTO WHERE JFLG <> 0 ORDER BY M_YOTO.YOTO;";
constexpr std::string_view Tani_Query =
    "SELECT M_TANI.TANI AS CD, M_TANI.TANINM AS NM FROM M_TANI WHERE JFLG <> 0 ORDER BY M_TANI.TANI;";

// Purpose code that swaps the purpose name label for the free-text purpose name field.
constexpr int Purpose_Other = 60;

// A change of an input control, whichever kind it is.
template <class Slot>
void on_change(QWidget* field, QObject* context, Slot slot) {
    // Connects the slot to whichever of the three input types the widget is. Any other widget gets
    // no connection and no error.
    if (auto* numeric = qobject_cast<In_Numeric*>(field))
        QObject::connect(numeric, &In_Numeric::Change, context, slot);
    else if (auto* text = qobject_cast<InText*>(field))
        QObject::connect(text, &InText::Change, context, slot);
    else if (auto* multi = qobject_cast<InText_Multi*>(field))
        QObject::connect(multi, &InText_Multi::Change, context, slot);
}

}  // namespace

J_Slip_Main::J_Slip_Main() : Relay_Screen("J_Slip_Main", " J注文入力") {
    // The screen has no box of its own for the grids' pending edits.
    Dum->hide();
    // It also takes no focus, so no focus move lands on it.
    Dum->setFocusPolicy(Qt::NoFocus);
    // The grey is the screen's window colour only: the fields keep their white.
    QPalette fields = palette();
    fields.setColor(QPalette::Base, pf::to_qcolor(pf::kSystemWindow));
    setPalette(fields);
    // The control pointers are null until the build steps run, so every build step must come
    // before the connect steps that use them. set_tab_order fills tab_order_, which Entry reads.
    build_options();
    build_destination();
    build_orderer();
    build_goods();
    build_amounts();
    build_side();
    build_buttons();
    build_popups();
    set_tab_order();
    connect_fields();
    connect_option_groups();
    connect_buttons();
    connect_lookups();
    connect_popups();
}

J_Slip_Main::~J_Slip_Main() = default;

// qobject_cast yields nullptr both when no screen of that name is found and when the found one is
// of another class.
J_Slip_Main* J_Slip_Main::Loaded() { return qobject_cast<J_Slip_Main*>(Screen::find_screen("J_Slip_Main")); }

void J_Slip_Main::Form_Load() {
    // Input stays disabled while the screen is placed, the code tables are loaded and the
    // whole-screen preset is written.
    setEnabled(false);
    place();
    tables_ = relay::J_Code_Tables_Init();
    J_Slip_Clear(0);
    setEnabled(true);
}

// ---- fields ---------------------------------------------------------------

void J_Slip_Main::popup_on_focus(QWidget* field, std::string_view sql) {
    // The SQL is copied into a std::string because the view passed in need not outlive the
    // connection.
    pf::on_got_focus(field, Guarded(field, [this, field, sql = std::string(sql)] { J_Popup_Show(field, sql); }));
}

void J_Slip_Main::flagged(QWidget* field, std::string_view sql) {
    pf::on_got_focus(field, Guarded(field, [this, field, sql = std::string(sql)] {
                         // Clearing on focus means a later leave acts only on edits made during
                         // this visit, not on earlier ones.
                         changed_.clear(field);
                         J_Popup_Show(field, sql);
                     }));
    // A widget that is none of the three input types never sets its flag, so its leave action
    // never runs.
    on_change(field, this, [this, field] { changed_.set(field); });
}

void J_Slip_Main::code_keys(In_Numeric* field, QLabel* label) {
    // Once the user has typed into the field, the list no longer takes keys.
    connect(field, &In_Numeric::KeyDown, this, [this, field, label](int& key, int& shift) {
        // The list takes Up, Down and Enter only until the first edit of this visit. Once the user
        // types, keys stay with the field.
        if (!changed_.is_set(field)) Ignore_Failure([&] { J_Code_List_Key(key, shift, field, label); });
    });
}

void J_Slip_Main::connect_fields() {
    // Fields without a list of their own hide the pop-ups when entered.
    for (QWidget* field : std::initializer_list<QWidget*>{
             In_UCHINO, In_TDTEL1, In_TDOTHERTEL, In_TDKANA, In_TDSETAI, In_TDNAME, In_CNTEL1, In_CNOTHERTEL, In_CNNAME,
             In_CNKANA, In_MAIL, In_Yotonm, In_JSU, In_BIKO, In_FDBUN, In_Youcd, In_HTTIME, In_TANTO, In_ONO})
        popup_on_focus(field);
    // The goods rows' free-text fields have no list either; each of the three rows is wired alike.
    for (std::size_t i = 0; i < Goods_Rows; ++i)
        for (QWidget* field : {static_cast<QWidget*>(In_Sgaido[i]), static_cast<QWidget*>(In_HinshuOther[i]),
                               static_cast<QWidget*>(In_Hinmei[i])})
            popup_on_focus(field);

    // The coded fields of the fixed tables.
    struct Fixed {
        In_Numeric* field;
        QLabel* label;
        // A pointer to member, resolved at call time as tables_.*f.table. The handlers, wired in
        // the constructor, therefore see the tables that Form_Load loads later.
        const relay::J_Code_Table relay::J_Code_Tables::*table;
    };
    for (const Fixed& f : {Fixed{In_TDSEX, L_TDSEX, &relay::J_Code_Tables::Sex_Codes},
                           Fixed{In_CNSEX, L_CNSEX, &relay::J_Code_Tables::Sex_Codes},
                           Fixed{In_TDOLD, L_TDOLD, &relay::J_Code_Tables::Age_Codes},
                           Fixed{In_CNOLD, L_CNOLD, &relay::J_Code_Tables::Age_Codes},
                           Fixed{In_Cmail, L_Cmail, &relay::J_Code_Tables::Cmail_Codes},
                           Fixed{In_Msgcd, L_MSGCD, &relay::J_Code_Tables::Msg_Codes},
                           Fixed{In_JURYO, L_JURYO, &relay::J_Code_Tables::Juryo_Codes}}) {
        // flagged without SQL: the fixed table's list is chosen by J_Popup_Show from the field
        // itself.
        flagged(f.field);
        code_keys(f.field, f.label);
        pf::on_lost_focus(f.field, Guarded(f.field, [this, f] {
                              // Tabbing through without typing leaves the label as it was; only an
                              // edited code is renamed.
                              if (changed_.is_set(f.field)) Fixed_Code_LostFocus(f.field, f.label, tables_.*f.table);
                          }));
    }
    // Runs on every change rather than on leaving. The mail address field is shown only while the
    // mail code reads exactly "0".
    connect(In_Cmail, &In_Numeric::Change, this,
            Guarded(In_Cmail, [this] { In_MAIL->setVisible(In_Cmail->Text() == "0"); }));

    // The coded fields of the masters.
    struct Master {
        In_Numeric* field;
        QLabel* label;
        std::string_view query;
        const char* kind;
    };
    // One collection-method field plus one goods-kind field per row. Example: four entries for
    // three rows, each named from its master by kind.
    std::vector<Master> masters{{In_KSHOHO, L_KSHOHO, Kshoho_Query, "KSHOHO"}};
    for (std::size_t i = 0; i < Goods_Rows; ++i) masters.push_back({In_Hinshu[i], L_Hinshu[i], Hinshu_Query, "HINSHU"});
    for (const Master& m : masters) {
        flagged(m.field, m.query);
        code_keys(m.field, m.label);
        pf::on_lost_focus(m.field, Guarded(m.field, [this, m] {
                              if (changed_.is_set(m.field)) Master_Code_LostFocus(m.field, m.label, m.kind);
                          }));
    }
    flagged(In_YOTO, Yoto_Query);
    code_keys(In_YOTO, L_Yoto);
    pf::on_lost_focus(In_YOTO, Guarded(In_YOTO, [this] {
                          if (changed_.is_set(In_YOTO)) In_YOTO_LostFocus();
                      }));

    // The unit opens over its name while it has the focus.
    pf::on_got_focus(In_JTANI, Guarded(In_JTANI, [this] {
                         // The field is widened to Unit_Open_Width and raised over its name while
                         // focused; leaving sets its width back to 0.
                         In_JTANI_Width(Unit_Open_Width);
                         changed_.clear(In_JTANI);
                         J_Popup_Show(In_JTANI, Tani_Query);
                     }));
    // The unit is wired by hand rather than through flagged, because its got-focus handler also
    // widens the field.
    on_change(In_JTANI, this, [this] { changed_.set(In_JTANI); });
    code_keys(In_JTANI, L_JTANI);
    pf::on_lost_focus(In_JTANI, Guarded(In_JTANI, [this] {
                          Ignore_Failure([&] { In_JTANI_Width(0); });
                          if (changed_.is_set(In_JTANI)) Master_Code_LostFocus(In_JTANI, L_JTANI, "TANI");
                      }));
    // Clicking the unit's name label sends the focus to the unit field, which runs the got-focus
    // handler above.
    connect(L_JTANI, &Name_Label::Click, this, Guarded(L_JTANI, [this] { In_JTANI->setFocus(Qt::MouseFocusReason); }));

    // Amounts recalculate when left changed.
    for (In_Numeric* field : {In_JKIN, In_JHAITATU, In_JSHOKEIHI, In_JTOTAL}) {
        flagged(field);
        // Leaving the total recalculates from the total (mode 1). Leaving price, delivery or
        // expenses recalculates from the parts (mode 0).
        const int mode = field == In_JTOTAL ? 1 : 0;
        pf::on_lost_focus(field, Guarded(field, [this, field, mode] {
                              if (changed_.is_set(field)) J_Amount_Calc(mode);
                          }));
    }

    // Wished dates: shown again as yy/MM/dd.
    for (InText* field : {In_HTDATEF, In_HTDATET}) {
        flagged(field);
        pf::on_lost_focus(field, Guarded(field, [this, field] {
                              // Only an edited date is rewritten, so a date left untouched keeps
                              // its text.
                              if (changed_.is_set(field)) Wish_Date_LostFocus(field);
                          }));
    }

    // Enter in the last field goes back to the first of the destination.
    connect(In_TOKI, &InText::KeyDown, this, [this](int& key, int& shift) {
        // Only an unshifted Enter wraps. The key is set to 0 through its reference before the
        // focus moves to the destination code.
        if (key == pf::vk::Return && shift == 0) {
            key = 0;
            In_TDCD->setFocus();
        }
    });
}

void J_Slip_Main::Fixed_Code_LostFocus(In_Numeric* field, QLabel* label, const relay::J_Code_Table& table) {
    // Unlike the masters, a fixed table needs no blank check: J_Code_Name gets the text as typed.
    label->setText(QString::fromStdString(relay::J_Code_Name(table, field->Text())));
}

void J_Slip_Main::Master_Code_LostFocus(In_Numeric* field, QLabel* label, const char* kind) {
    const std::string code = field->Text();
    // A blank code clears the name without asking the master.
    if (Is_Blank(code)) {
        label->clear();
        return;
    }
    // The entry check reports an unknown code; here its name is only blank.
    const bool found = Master_Get(kind, code);
    // After a successful Master_Get, the name is the first value of Master_Result. An unknown code
    // leaves the label blank.
    label->setText(found ? QString::fromStdString(Value_Text(Master_Result[0])) : QString());
}

void J_Slip_Main::In_YOTO_LostFocus() {
    // Example: "60" hides the label, fills the purpose name with the fixed text and moves the
    // focus into it. Any other code, or a non-numeric text, hides the name field and names the
    // code from the YOTO master.
    if (Is_Numeric(In_YOTO->Text()) && To_Long(In_YOTO->Text()) == Purpose_Other) {
        L_Yoto->hide();
        In_Yotonm->Set_Text("その他");
        Purpose_Name_Show(true);
        In_Yotonm->setFocus();
        return;
    }
    Purpose_Name_Show(false);
    Master_Code_LostFocus(In_YOTO, L_Yoto, "YOTO");
}

void J_Slip_Main::Purpose_Name_Show(bool shown) {
    L_Yoto->setVisible(!shown);
    In_Yotonm->setVisible(shown);
    // Raising keeps the shown name field above its overlapping siblings.
    if (shown) In_Yotonm->raise();
}

void J_Slip_Main::In_JTANI_Width(int twips) {
    // Left, top and height are kept; only the width changes. A width of 0 is not raised.
    const pf::TwipsRect r = pf::geometry_twips(In_JTANI);
    pf::set_geometry_twips(In_JTANI, r.left, r.top, twips, r.height);
    if (twips > 0) In_JTANI->raise();
}

void J_Slip_Main::Wish_Date_LostFocus(InText* field) { field->Set_Text(relay::J_Wish_Date_Normalize(field->Text())); }

void J_Slip_Main::J_Amount_Calc(int mode) {
    // The tax is read from its label and written back with the other results, because it is
    // computed rather than typed. The fee comes from System_Rec.JTESU.
    const relay::Relay_Amount_Texts in{In_JKIN->Text(), In_JHAITATU->Text(), L_Tax->text().toStdString(),
                                       In_JSHOKEIHI->Text(), In_JTOTAL->Text()};
    const relay::Relay_Amount_Texts out = relay::Relay_Amount_Calc(mode, in, System_Rec.JTESU);
    In_JKIN->Set_Text(out.price);
    In_JHAITATU->Set_Text(out.delivery);
    L_Tax->setText(QString::fromStdString(out.tax));
    In_JSHOKEIHI->Set_Text(out.expenses);
    In_JTOTAL->Set_Text(out.total);
}

relay::J_Slip_Entry J_Slip_Main::Entry() const {
    relay::J_Slip_Entry entry;
    // Each text is keyed by the control's object name, so the check finds it under its designed
    // name. Only the fields in tab_order_ are read, plus the order form index from its button
    // group.
    for (const QWidget* field : tab_order_) entry.text[field->objectName().toStdString()] = pf::control_text(field);
    entry.Ckeitai = Ckeitai_Index();
    return entry;
}

// ---- option groups --------------------------------------------------------

int J_Slip_Main::Ckeitai_Index() const { return ckeitai_group_->checkedId(); }

void J_Slip_Main::Option_Colors(QRadioButton* chosen, const std::vector<QRadioButton*>& group) {
    for (QRadioButton* b : group) pf::set_foreground(b, b == chosen ? Chosen_Red : pf::kSystemButtonText);
}

void J_Slip_Main::connect_option_groups() {
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, so each button reports its own position to its click routine.
        QRadioButton* b = Ckeitai[static_cast<std::size_t>(i)];
        popup_on_focus(b);
        connect(b, &QRadioButton::clicked, this, Guarded(b, [this, i] { Ckeitai_Click(i); }));
    }
    for (int i = 0; i < 2; ++i) {
        QRadioButton* b = O1[static_cast<std::size_t>(i)];
        popup_on_focus(b);
        connect(b, &QRadioButton::clicked, this, Guarded(b, [this, i] { O1_Click(i); }));
    }
    for (int i = 0; i < 3; ++i) {
        QRadioButton* b = O2[static_cast<std::size_t>(i)];
        popup_on_focus(b);
        connect(b, &QRadioButton::clicked, this, Guarded(b, [this, i] { O2_Click(i); }));
    }
    // Starting colours: the first order form, the first sending option and the third printing
    // option are marked.
    Option_Colors(Ckeitai[0], {Ckeitai.begin(), Ckeitai.end()});
    Option_Colors(O1[0], {O1.begin(), O1.end()});
    Option_Colors(O2[2], {O2.begin(), O2.end()});
}

void J_Slip_Main::O1_Click(int index) {
    QRadioButton* chosen = O1.at(static_cast<std::size_t>(index));
    // The check is set here too, so a call from code (as Ckeitai_Click makes for O1) keeps the
    // button in step with its colour.
    chosen->setChecked(true);
    Option_Colors(chosen, {O1.begin(), O1.end()});
    In_TDCD->setFocus();
}

void J_Slip_Main::O2_Click(int index) {
    QRadioButton* chosen = O2.at(static_cast<std::size_t>(index));
    chosen->setChecked(true);
    Option_Colors(chosen, {O2.begin(), O2.end()});
    In_TDCD->setFocus();
}

void J_Slip_Main::Ckeitai_Click(int index) {
    QRadioButton* chosen = Ckeitai.at(static_cast<std::size_t>(index));
    chosen->setChecked(true);
    Option_Colors(chosen, {Ckeitai.begin(), Ckeitai.end()});
    // Only an addition names the group's parent slip; hiding keeps its text.
    const bool addition = index == 2;
    // Example: index 1 hides the parent slip row and sets sending to option 1. O1_Click always
    // moves the focus to In_TDCD, so the focus step for an addition must come after it to land on
    // In_UCHINO.
    for (QWidget* w : std::initializer_list<QWidget*>{L_UCHINO, In_UCHINO, UCsrc}) w->setVisible(addition);
    // A single order is sent; the members of a one-case group are not.
    O1_Click(index == 0 ? 0 : 1);
    (addition ? static_cast<QWidget*>(In_UCHINO) : In_TDCD)->setFocus();
}

// ---- buttons --------------------------------------------------------------

void J_Slip_Main::connect_buttons() {
    connect(B1, &QPushButton::clicked, this, Guarded(B1, [this] { B1_Click(); }));
    connect(B2, &QPushButton::clicked, this, Guarded(B2, [this] { B2_Click(); }));
    // B6 and B7 are connected without Guarded, unlike the other buttons.
    connect(B6, &QPushButton::clicked, this, [this] { B6_Click(); });
    connect(B7, &QPushButton::clicked, this, [this] { B7_Click(); });
    // Each clear button presets only its own block: 1 the destination, 2 the orderer.
    connect(Tclr, &QPushButton::clicked, this, Guarded(Tclr, [this] { J_Slip_Clear(1); }));
    connect(Cclr, &QPushButton::clicked, this, Guarded(Cclr, [this] { J_Slip_Clear(2); }));
    connect(UCsrc, &QPushButton::clicked, this, Guarded(UCsrc, [this] { In_UCHINO->setFocus(); }));
}

// The check's result is discarded; nothing is stored whether it passes or fails.
void J_Slip_Main::B1_Click() { J_Slip_Check(); }

void J_Slip_Main::B2_Click() {
    // The typed order, not registered yet, goes with はい.
    if (Msg_Dialog_Yes("初期化確認", "画面を初期化します。\nよろしいですか？", B2, Yes_Is::Destructive))
        J_Slip_Clear(0);
}

void J_Slip_Main::B6_Click() {
    // The next screen opens only when unload() returns true.
    if (unload()) J_Hachu_Upload_Show();
}

void J_Slip_Main::B7_Click() {
    if (unload()) J_List_Show();
}

void J_Slip_Main_Show() {
    J_Slip_Main* screen = J_Slip_Main::Loaded();
    // A screen that is already loaded is reused and brought forward; only when none is found is a
    // new one created.
    if (!screen) screen = new J_Slip_Main;
    screen->show_modeless();
    screen->activate();
}

}  // namespace orvane
