// The screen's clear: an empty slip with the defaults a new slip starts
// from (own-shop kind, this year and month, the shop's terms and relay fee).

#include <QLabel>
#include <QScrollBar>

#include "app/core/date_routines.h"
#include "app/core/dialogs.h"
#include "app/core/ignore_failure.h"
#include "app/core/system_records.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/forms/application.h"
#include "platform/forms/box_control.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Empties each input field through its own Set_Text, so the field's usual text-change handling
// runs.
void empty(std::initializer_list<pf::BoxControl*> fields) {
    for (pf::BoxControl* f : fields) f->Set_Text("");
}

void empty(std::initializer_list<QLabel*> labels) {
    for (QLabel* l : labels) l->clear();
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void B_Slip_Main::Slip_Clear() {
    // The -1 and 0 passed to Hourglass bracket the whole clear.
    Hourglass(-1);
    Meisai_Reset(meisai_lines_);
    // The maximum goes back to 0 because the reset leaves no goods lines to scroll through.
    VScroll->setValue(0);
    VScroll->setMaximum(0);
    // Lets the events raised by the reset and the scroll change be handled before the slip kind is
    // set.
    pf::do_events();

    // The slip kind as if 0 had been typed, the field left and entered again.
    In_DENKBN->Set_Text("0");
    In_DENKBN_Change();
    In_DENKBN_LostFocus();
    In_DENKBN_GotFocus();
    pf::do_events();

    const Date today = Today();
    // Two-digit year and unpadded month: for example, a date of 2025-07-09 gives "25" and "7", and
    // the day is left for the user to type.
    In_HTDATE[0]->Set_Text(QString::asprintf("%02d", static_cast<int>(today.year()) % 100).toStdString());
    In_HTDATE[1]->Set_Text(std::to_string(static_cast<unsigned>(today.month())));
    In_HTDATE[2]->Set_Text("");

    empty({In_HTTIME, In_UCHINO, In_TDCD, In_TDTEL1, In_TDTEL2, In_TDTEL3, In_TDZIP, In_TDADDR, In_TDNAME, In_TDBIKO,
           In_CNCD, In_CNTEL1, In_CNTEL2, In_CNTEL3, In_CNZIP, In_CNADDR, In_CNNAME});

    // The collection, billing and transfer defaults, and their names, come from the settings
    // loaded into System_Rec.
    In_KZHOHO->Set_Text(std::to_string(System_Rec.Kzhoho));
    L_KZHOHO->setText(qstr(System_Rec.KzhohoNm));
    In_SKHOHO->Set_Text(std::to_string(System_Rec.Skhoho));
    L_SKHOHO->setText(qstr(System_Rec.SkhohoNm));
    // The closing day starts as 0, shown as なし.
    In_SIME->Set_Text("0");
    L_SIME->setText(QStringLiteral("なし"));
    In_KSHOHO->Set_Text(std::to_string(System_Rec.Kshoho));
    L_KSHOHO->setText(qstr(System_Rec.KshohoNm));

    empty({In_HINSHU, In_YOTO, In_HINMEI, In_Youcd, In_ONO, In_JSU, In_JTANI, In_JKIN});
    empty({L_HINSHU, L_YOTO, o_Younm, o_Youaddr, o_Youtel, o_Youfax, L_JTANI});
    In_JTESU->Set_Text(std::to_string(System_Rec.JTESU));
    empty({In_JSHOKEI, In_JTAX, In_JSHOKEIHI, In_JTOTAL});

    // Clears every screen row, from 0 up to Rows - 1.
    for (int j = 0; j < Rows; ++j) Row_Clear(j, j + 1);
    empty({In_SHOKEI, In_TAX, In_TOTAL, In_TOKI[0], In_TOKI[1], In_TOKI[2], In_FDBUN, In_BIKO});

    // Visibility is set only after the kind and fields are filled, so the blocks match the slip
    // kind that was just set.
    Meisai_Visible();
    Tokuisaki_Item_Visible();
    In_DENKBN->setFocus();
    Hourglass(0);
}

}  // namespace orvane
