// The goods rows of both slip screens: five rows of fields over the slip's
// lines (Meisai_Lines), row j showing line VScroll + j. The buttons clear
// all lines, delete the line of one row or add five empty lines; the
// screens' own handlers write what a field holds into its line.

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/slip_screen_form.h"
#include "platform/forms/box_control.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Each of the Rows rows gets its two name labels and its clear button wired, then the shared
// buttons and the scroll bar; every handler is wrapped in Guarded so an exception in it stays in
// the handler.
void Slip_Screen_Form::connect_goods_rows() {
    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        // The codes are too narrow to click at rest: their names lead to them.
        connect(L_TANI[r], &Name_Label::Click, this,
                Guarded(L_TANI[r], [this, r] { In_TANI[r]->setFocus(Qt::MouseFocusReason); }));
        connect(L_KZKBN[r], &Name_Label::Click, this,
                Guarded(L_KZKBN[r], [this, r] { In_KZKBN[r]->setFocus(Qt::MouseFocusReason); }));
        // The lambda captures the row index, not a line, so Sclr_S_Click works out the line from
        // the scroll value at the time of the click.
        connect(Sclr_S[r], &QPushButton::clicked, this, Guarded(Sclr_S[r], [this, j] { Sclr_S_Click(j); }));
    }
    connect(Sclr, &QPushButton::clicked, this, Guarded(Sclr, [this] { Sclr_Click(); }));
    connect(Sins, &QPushButton::clicked, this, Guarded(Sins, [this] { Sins_Click(); }));
    // Every value change passes through VScroll_Change, which skips the redraw while Set_Scroll
    // has scroll_refresh_on_ off.
    connect(VScroll, &QScrollBar::valueChanged, this, Guarded(VScroll, [this] { VScroll_Change(); }));
    // Dragging the thumb shows the rows whatever the screen is doing.
    connect(VScroll, &QScrollBar::sliderMoved, this, Guarded(VScroll, [this] { Rows_Show(false); }));
}

std::int64_t Slip_Screen_Form::Line_Of(int row) const { return static_cast<std::int64_t>(VScroll->value()) + row; }

// Blanks one row's fields and labels and shows `number` in its sequence label; the slip's lines
// are left untouched.
void Slip_Screen_Form::Row_Clear(int row, std::int64_t number) {
    const auto r = static_cast<std::size_t>(row);
    L_Seq[r]->setText(QString::number(number));
    for (pf::BoxControl* field : {static_cast<pf::BoxControl*>(In_SHCD[r]), static_cast<pf::BoxControl*>(In_SHNAME[r]),
                                  static_cast<pf::BoxControl*>(In_SU[r]), static_cast<pf::BoxControl*>(In_TANI[r]),
                                  static_cast<pf::BoxControl*>(In_TANKA[r]), static_cast<pf::BoxControl*>(In_KIN[r]),
                                  static_cast<pf::BoxControl*>(In_KZKBN[r])})
        field->Set_Text("");
    L_TANI[r]->clear();
    L_KZKBN[r]->clear();
}

// The line is indexed directly, so it must exist; Rows_Show checks this with Meisai_Exists first,
// and the sequence shown is line + 1.
void Slip_Screen_Form::Row_Show(int row, std::int64_t line) {
    const auto r = static_cast<std::size_t>(row);
    const Meisai_Rec& m = meisai_lines_[static_cast<std::size_t>(line)];
    L_Seq[r]->setText(QString::number(line + 1));
    In_SHCD[r]->Set_Text(Num_Text(m.SHCD));
    In_SHNAME[r]->Set_Text(m.SHNAME);
    In_SU[r]->Set_Text(Num_Text(m.SU));
    In_TANI[r]->Set_Text(Num_Text(m.TANI));
    L_TANI[r]->setText(qstr(m.TANINM));
    In_TANKA[r]->Set_Text(Kingaku_Format(m.TANKA));
    In_KIN[r]->Set_Text(Kingaku_Format(m.KIN));
    In_KZKBN[r]->Set_Text(m.KZKBN);
    L_KZKBN[r]->setText(qstr(m.KZKBNNM));
}

void Slip_Screen_Form::Rows_Show(bool empty_past_last) {
    for (int j = 0; j < Rows; ++j) {
        const std::int64_t n = Line_Of(j);
        if (Meisai_Exists(meisai_lines_, n))
            Row_Show(j, n);
        else if (empty_past_last)
            Row_Clear(j, n + 1);
        else
            return;
    }
}

// The maximum is set before the value so the new value is not clamped by the old range, and the
// flag stops the resulting valueChanged from redrawing; callers redraw, or clear the rows,
// themselves.
void Slip_Screen_Form::Set_Scroll(int value, int maximum) {
    scroll_refresh_on_ = false;
    VScroll->setMaximum(maximum);
    VScroll->setValue(value);
    scroll_refresh_on_ = true;
}

// Only a change that did not come from Set_Scroll redraws, and the rows past the last line are
// left as they are.
void Slip_Screen_Form::VScroll_Change() {
    if (scroll_refresh_on_) Rows_Show(false);
}

void Slip_Screen_Form::Sclr_Click() {
    // Every step runs even when one before it failed: a row that could not
    // be emptied still leaves the totals blank and the lines reset.
    for (int j = 0; j < Rows; ++j) Ignore_Failure([&] { Row_Clear(j, j + 1); });
    // The totals are blanked, not recomputed.
    for (In_Numeric* total : {In_SHOKEI, In_TAX, In_TOTAL}) Ignore_Failure([&] { total->Set_Text(""); });
    // Focus goes back to the first row's code field.
    Ignore_Failure([&] { In_SHCD[0]->setFocus(); });
    // The lines are reset only after the rows are blanked, and the scroll returns to 0 with no
    // range; with the flag off, that move redraws nothing from the reset lines.
    Ignore_Failure([&] { Meisai_Reset(meisai_lines_); });
    Ignore_Failure([&] { Set_Scroll(0, 0); });
}

// The line under the row is deleted. Only when that succeeds does the scroll range shrink by one,
// the rows redraw with blanks past the last line and the totals recompute; focus returns to the
// row either way.
void Slip_Screen_Form::Sclr_S_Click(int row) {
    Hourglass(-1);
    if (Meisai_Delete(meisai_lines_, Line_Of(row))) {
        if (VScroll->maximum() > 0) {
            // At the bottom the value steps back with the range: max 5 and value 5 become 4 and 4,
            // while max 5 and value 2 become value 2 and max 4.
            const int value = VScroll->value() == VScroll->maximum() ? VScroll->value() - 1 : VScroll->value();
            Set_Scroll(value, VScroll->maximum() - 1);
        }
        Rows_Show(true);
        Total_Calc(-1);
    }
    In_SHCD[static_cast<std::size_t>(row)]->setFocus();
    Hourglass(0);
}

void Slip_Screen_Form::Sins_Click() {
    const int maximum = VScroll->maximum() + Rows;
    Set_Scroll(maximum, maximum);
    // Line_Of reads the value Set_Scroll has just set, so this is the last row's line in the new
    // view.
    Meisai_Extend_To(meisai_lines_, Line_Of(Rows - 1));
    Rows_Show(true);
    In_SHCD[0]->setFocus();
}

void Slip_Screen_Form::Unit_Geometry(int row, bool focused) {
    const auto r = static_cast<std::size_t>(row);
    Code_Cell_Show(In_TANI[r], L_TANI[r], goods_layout_.unit, focused);
}

void Slip_Screen_Form::Tax_Class_Geometry(int row, bool focused) {
    const auto r = static_cast<std::size_t>(row);
    Code_Cell_Show(In_KZKBN[r], L_KZKBN[r], goods_layout_.tax, focused);
}

// `typed` is looked up as a number in the TANI master, and a failed lookup counts as not found. A
// hit stores `known` and the master's name, creating the line if needed. A miss stores `unknown`
// and clears the name, but only on a line that already exists.
void Slip_Screen_Form::Unit_Code_Take(int row, const std::string& typed, const std::string& known,
                                      const std::string& unknown) {
    const auto r = static_cast<std::size_t>(row);
    const std::int64_t n = Line_Of(row);
    bool found = false;
    Ignore_Failure([&] { found = Master_Get("TANI", To_Long(typed)); });
    if (found) {
        Meisai_Extend_To(meisai_lines_, n);
        Meisai_Rec& line = meisai_lines_[static_cast<std::size_t>(n)];
        line.TANI = known;
        line.TANINM = Value_Text(Master_Result[0]);
        L_TANI[r]->setText(QString::fromStdString(line.TANINM));
        return;
    }
    if (Meisai_Exists(meisai_lines_, n)) {
        meisai_lines_[static_cast<std::size_t>(n)].TANI = unknown;
        meisai_lines_[static_cast<std::size_t>(n)].TANINM.clear();
    }
    L_TANI[r]->clear();
}

// The trimmed code decides the case. Blank clears the code and name of an existing line. A hit
// stores the code and the name, creating the line if needed. A miss stores the code with no name
// on an existing line only.
void Slip_Screen_Form::Tax_Class_Take(int row) {
    const auto r = static_cast<std::size_t>(row);
    const std::int64_t n = Line_Of(row);
    const std::string code = Trim_Text(In_KZKBN[r]->Text());
    // Gives null when the row has no line, so blank and unknown codes never create one.
    auto existing = [&]() -> Meisai_Rec* {
        return Meisai_Exists(meisai_lines_, n) ? &meisai_lines_[static_cast<std::size_t>(n)] : nullptr;
    };
    if (code.empty()) {
        if (Meisai_Rec* line = existing()) {
            line->KZKBN.clear();
            line->KZKBNNM.clear();
        }
        L_KZKBN[r]->clear();
        return;
    }
    bool found = false;
    // The lookup uses the field's untrimmed text, while the line, and the field rewritten below,
    // get the trimmed code.
    Ignore_Failure([&] { found = Master_Get("KZKBN", In_KZKBN[r]->Text()); });
    if (found) {
        Meisai_Extend_To(meisai_lines_, n);
        Meisai_Rec& line = meisai_lines_[static_cast<std::size_t>(n)];
        line.KZKBN = code;
        line.KZKBNNM = Value_Text(Master_Result[0]);
        In_KZKBN[r]->Set_Text(code);
        L_KZKBN[r]->setText(QString::fromStdString(line.KZKBNNM));
        return;
    }
    if (Meisai_Rec* line = existing()) {
        line->KZKBN = code;
        line->KZKBNNM.clear();
    }
    L_KZKBN[r]->clear();
}

}  // namespace orvane
