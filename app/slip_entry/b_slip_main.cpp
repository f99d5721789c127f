/*
 * Builds the sales-slip screen and wires its fields. The constructor lays out the panels and
 * frames, sets the Enter order, then hands the wiring to the connect_* steps. Form_Load then
 * connects the code list and the side grid to the data, opens the calendar on today and clears the
 * slip. Fields of the three input kinds keep a changed flag, which focus handlers clear on entry
 * and read on leaving. The screen is found again by its name, so B_Slip_Main_Show reuses a loaded
 * screen rather than making a second one.
 */
#include "app/slip_entry/b_slip_main.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/program/program_version.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/code_list.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/code_list_queries.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"

namespace orvane {

namespace pf = platform::forms;

B_Slip_Main::B_Slip_Main() : Slip_Screen_Form("B_Slip_Main", goods_row::Layout) {
    set_window_twips(Left_Twips, Top_Twips, Width_Twips, Height_Twips);

    // Built bottom-up, so that what is made later lies on top.
    build_side_panel();
    build_destination_block();
    build_orderer_block();
    build_slip_line();
    build_goods_header();
    build_goods_frame();
    // The filter is installed right after the goods frame is built, because VScroll can only be
    // reached from that point on.
    VScroll->installEventFilter(this);
    build_relay_frame();
    build_special_notes();
    build_button_bar();
    // The code list is built after every other part, so it lies on top of them.
    build_code_list();
    // The Enter order and the field wiring come last because both refer to controls from every
    // build step above.
    set_enter_order();
    connect_fields();
}

B_Slip_Main::~B_Slip_Main() = default;

// Answers nullptr both when no screen of that name is loaded and when the screen found is not a
// B_Slip_Main.
B_Slip_Main* B_Slip_Main::Loaded() { return qobject_cast<B_Slip_Main*>(Screen::find_screen("B_Slip_Main")); }

void B_Slip_Main::Form_Load() {
    setEnabled(false);
    set_window_twips(Left_Twips, Top_Twips, Width_Twips, Height_Twips);
    code_list_->Connect(Ado_Conn_Data, code_list_queries::Urkbn);
    DATA2->Set_ConnectionString(Ado_Conn_Data);
    // DATA2 fetches its rows before the grid is bound to it.
    DATA2->Refresh();
    vaSpread2->Set_DataSource(DATA2);
    ver->setText(QStringLiteral("ver ") + QString::fromStdString(App_Version_Text()));
    ver->setToolTip(QString());
    pf::set_geometry_twips(P_Meisai, 30, 6030, 12120, 2420);
    pf::move_twips(J_Meisai, 60, 6030);
    const Date today = Today();
    MonthView1->setSelectedDate(QDate(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())),
                                      static_cast<int>(unsigned(today.day()))));
    scroll_refresh_on_ = true;
    // Left empty when the settings' initial tax class is not found in the master.
    default_tax_class_name_ =
        Master_Get("KZKBN", static_cast<std::int64_t>(System_Rec.INITKZKBN)) ? Value_Text(Master_Result[0]) : "";
    Slip_Clear();
    setEnabled(true);
}

void B_Slip_Main::Form_Activate() {
    // Runs on each activation, and only when the main frame is loaded.
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QStringLiteral(" 売上入力"));
}

// Only In_Numeric, InText and InText_Multi fields get a flag; any other widget passed in is
// ignored. For example, In_TOTAL_LostFocus recalculates only when the flag was set after
// In_TOTAL_GotFocus cleared it.
void B_Slip_Main::track_changes(QWidget* field) {
    if (auto* numeric = qobject_cast<In_Numeric*>(field)) {
        connect(numeric, &In_Numeric::Change, this, [this, field] { changed_.set(field); });
    } else if (auto* text = qobject_cast<InText*>(field)) {
        connect(text, &InText::Change, this, [this, field] { changed_.set(field); });
    } else if (auto* multi = qobject_cast<InText_Multi*>(field)) {
        connect(multi, &InText_Multi::Change, this, [this, field] { changed_.set(field); });
    }
}

void B_Slip_Main::Hide_Lists() {
    code_list_->Hide();
    Fr_TDCN->hide();
}

void B_Slip_Main::hide_lists_on_focus(QWidget* field) {
    pf::on_got_focus(field, [this] { Hide_Lists(); });
}

void B_Slip_Main::connect_fields() {
    // Every field whose leaving acts keeps a changed flag.
    // (The address blocks keep the flags of their own fields.)
    for (QWidget* field :
         std::initializer_list<QWidget*>{In_DENKBN, In_KSHOHO, In_SKHOHO, In_SIME, In_HINSHU, In_YOTO, In_HINMEI,
                                         In_JTANI, In_JKIN, In_JTESU, In_JSHOKEIHI, In_JTOTAL, In_Youcd, In_TOTAL})
        track_changes(field);
    // Five fields of each goods row are tracked; the row's name field is not among them.
    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        for (QWidget* field :
             {static_cast<QWidget*>(In_SHCD[r]), static_cast<QWidget*>(In_SU[r]), static_cast<QWidget*>(In_TANI[r]),
              static_cast<QWidget*>(In_TANKA[r]), static_cast<QWidget*>(In_KZKBN[r])})
            track_changes(field);
    }

    // The relay amounts clear their flag on focus; what they do when left
    // is theirs.
    for (QWidget* field : std::initializer_list<QWidget*>{In_JKIN, In_JTESU, In_JSHOKEIHI, In_JTOTAL})
        pf::on_got_focus(field, [this, field] { changed_.clear(field); });

    // Fields without a code list hide it (and the telephone candidates) when
    // they get the focus; code fields show their list instead.
    for (QWidget* field : std::initializer_list<QWidget*>{
             In_HTDATE[0], In_HTDATE[1], In_HTDATE[2], In_HTTIME,  In_UCHINO,  In_TDCD,   In_TDTEL1,
             In_TDTEL2,    In_TDTEL3,    In_TDZIP,     In_TDADDR,  In_TDNAME,  In_TDBIKO, In_CNCD,
             In_CNTEL1,    In_CNTEL2,    In_CNTEL3,    In_CNZIP,   In_CNADDR,  In_CNNAME, In_HINMEI,
             In_ONO,       In_FDBUN,     In_BIKO,      In_TOTAL,   In_JSU,     In_JKIN,   In_JTESU,
             In_JSHOKEIHI, In_JTOTAL,    In_Youcd,     In_TOKI[0], In_TOKI[1], In_TOKI[2]})
        hide_lists_on_focus(field);

    // Each step adds its own handlers, so one field can have several got-focus handlers. In_TOTAL,
    // for example, hides the lists and also shows its plain amount.
    connect_slip_kind();
    connect_amounts();
    connect_goods_lines();
    connect_code_lists();
    connect_customer_terms();
    connect_relay_fields();
    connect_address_blocks();
    connect_tel_search();
    connect_commands();
}

// Moving the focus first lets the field being left run its lost-focus handling before the wheel
// scrolls the rows.
bool B_Slip_Main::eventFilter(QObject* watched, QEvent* event) {
    // The wheel moves the scroll bar as a click does: the focus comes to it
    // first.
    if (watched == VScroll && event->type() == QEvent::Wheel && !VScroll->hasFocus())
        VScroll->setFocus(Qt::MouseFocusReason);
    // The wheel event is still passed on, so the scroll bar moves as usual.
    return Screen::eventFilter(watched, event);
}

B_Slip_Main& B_Slip_Main_Show() {
    B_Slip_Main* slip = B_Slip_Main::Loaded();
    // A new screen is made only when none is loaded; a loaded screen keeps its half-entered slip.
    if (!slip) slip = new B_Slip_Main;
    slip->show_modeless();
    slip->activate();
    return *slip;
}

}  // namespace orvane
