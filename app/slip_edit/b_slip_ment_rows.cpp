// The correction screen's own-shop goods rows: five rows of fields over the
// slip's lines (Meisai_Lines), row j showing line VScroll + j. Each field
// writes what it holds into its line when it is left, a change of
// quantity, price, goods or tax class recalculates the amounts, the unit
// and tax-class codes open beside their names while they have the focus,
// and the buttons clear all lines, delete the line of one row or add five
// empty lines.

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <type_traits>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/core/values/value_routines.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/ment_row_geometry.h"
#include "app/slip_entry/code_list_queries.h"
#include "platform/forms/box_control.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void B_Slip_Ment::connect_goods_rows() {
    // The five rows of one column share one changed flag, kept under the
    // column's first field.
    const auto column_flag = [this](auto& column) {
        QWidget* key = column[0];
        for (auto* field : column) {
            connect(field, &std::remove_pointer_t<decltype(field)>::Change, this, [this, key] { changed_.set(key); });
            pf::on_got_focus(field, [this, key] { changed_.clear(key); });
        }
    };
    column_flag(In_SHCD);
    column_flag(In_SU);
    column_flag(In_TANI);
    column_flag(In_TANKA);
    column_flag(In_KZKBN);

    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        pf::on_got_focus(In_SHCD[r], Guarded(In_SHCD[r], [this, r] {
                             Code_Field_Focus(In_SHCD[r], nullptr, code_list_queries::Shohin);
                         }));
        pf::on_lost_focus(In_SHCD[r], Guarded(In_SHCD[r], [this, j] { In_SHCD_LostFocus(j); }));
        Hide_List_On_Focus(In_SHNAME[r]);
        pf::on_lost_focus(In_SHNAME[r], Guarded(In_SHNAME[r], [this, j] { In_SHNAME_LostFocus(j); }));
        Hide_List_On_Focus(In_SU[r]);
        pf::on_lost_focus(In_SU[r], Guarded(In_SU[r], [this, j] { In_SU_LostFocus(j); }));
        pf::on_got_focus(In_TANI[r], Guarded(In_TANI[r], [this, j, r] {
                             Unit_Geometry(j, true);
                             Code_Field_Focus(In_TANI[r], L_TANI[r], code_list_queries::Tani);
                         }));
        pf::on_lost_focus(In_TANI[r], Guarded(In_TANI[r], [this, j] { In_TANI_LostFocus(j); }));
        pf::on_got_focus(In_TANKA[r], Guarded(In_TANKA[r], [this, j] { In_TANKA_GotFocus(j); }));
        pf::on_lost_focus(In_TANKA[r], Guarded(In_TANKA[r], [this, j] { In_TANKA_LostFocus(j); }));
        pf::on_got_focus(In_KZKBN[r], Guarded(In_KZKBN[r], [this, j, r] {
                             Tax_Class_Geometry(j, true);
                             Code_Field_Focus(In_KZKBN[r], nullptr, code_list_queries::Kzkbn);
                         }));
        pf::on_lost_focus(In_KZKBN[r], Guarded(In_KZKBN[r], [this, j] { In_KZKBN_LostFocus(j); }));
        // The codes are too narrow to click at rest: their names lead to them.
        connect(L_TANI[r], &Name_Label::Click, this,
                Guarded(L_TANI[r], [this, r] { In_TANI[r]->setFocus(Qt::MouseFocusReason); }));
        connect(L_KZKBN[r], &Name_Label::Click, this,
                Guarded(L_KZKBN[r], [this, r] { In_KZKBN[r]->setFocus(Qt::MouseFocusReason); }));
        connect(Sclr_S[r], &QPushButton::clicked, this, Guarded(Sclr_S[r], [this, j] { Sclr_S_Click(j); }));
    }
    connect(Sclr, &QPushButton::clicked, this, Guarded(Sclr, [this] { Sclr_Click(); }));
    connect(Sins, &QPushButton::clicked, this, Guarded(Sins, [this] { Sins_Click(); }));
    connect(VScroll, &QScrollBar::valueChanged, this, Guarded(VScroll, [this] { VScroll_Change(); }));
    // Dragging the thumb shows the rows whatever the screen is doing.
    connect(VScroll, &QScrollBar::sliderMoved, this, Guarded(VScroll, [this] { Rows_Show(false); }));
}

std::int64_t B_Slip_Ment::Line_Of(int row) const { return static_cast<std::int64_t>(VScroll->value()) + row; }

// ---- the rows --------------------------------------------------------------

void B_Slip_Ment::Row_Clear(int row, std::int64_t number) {
    const auto r = static_cast<std::size_t>(row);
    L_Seq[r]->setText(QString::number(number));
    for (pf::BoxControl* field : {static_cast<pf::BoxControl*>(In_SHCD[r]), static_cast<pf::BoxControl*>(In_SHNAME[r]),
                                  static_cast<pf::BoxControl*>(In_SU[r]), static_cast<pf::BoxControl*>(In_TANI[r]),
                                  static_cast<pf::BoxControl*>(In_TANKA[r]), static_cast<pf::BoxControl*>(In_KZKBN[r]),
                                  static_cast<pf::BoxControl*>(In_KIN[r])})
        field->Set_Text("");
    L_TANI[r]->clear();
    L_KZKBN[r]->clear();
}

void B_Slip_Ment::Rows_Show(bool empty_past_last) {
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

void B_Slip_Ment::Set_Scroll(int value, int maximum) {
    // The screen sets both itself: no redisplay by the change event.
    scroll_refresh_on_ = false;
    VScroll->setMaximum(maximum);
    VScroll->setValue(value);
    scroll_refresh_on_ = true;
}

void B_Slip_Ment::Sclr_Click() {
    for (int j = 0; j < Rows; ++j) Ignore_Failure([&] { Row_Clear(j, j + 1); });
    // The totals are blanked, not recomputed.
    for (In_Numeric* total : {In_SHOKEI, In_TAX, In_TOTAL}) Ignore_Failure([&] { total->Set_Text(""); });
    Ignore_Failure([&] { In_SHCD[0]->setFocus(); });
    Meisai_Reset(meisai_lines_);
    Set_Scroll(0, 0);
}

void B_Slip_Ment::Sclr_S_Click(int row) {
    Hourglass(-1);
    if (Meisai_Delete(meisai_lines_, Line_Of(row))) {
        if (VScroll->maximum() > 0) {
            const int value = VScroll->value() == VScroll->maximum() ? VScroll->value() - 1 : VScroll->value();
            Set_Scroll(value, VScroll->maximum() - 1);
        }
        Rows_Show(true);
        Total_Calc(-1);
    }
    In_SHCD[static_cast<std::size_t>(row)]->setFocus();
    Hourglass(0);
}

void B_Slip_Ment::Sins_Click() {
    const int maximum = VScroll->maximum() + Rows;
    Set_Scroll(maximum, maximum);
    Meisai_Extend_To(meisai_lines_, Line_Of(Rows - 1));
    Rows_Show(true);
    In_SHCD[0]->setFocus();
}

// ---- the fields of a row ----------------------------------------------------

void B_Slip_Ment::In_SHCD_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (!changed_.is_set(In_SHCD[0])) return;
    const std::int64_t n = Line_Of(row);
    const std::string text = In_SHCD[r]->Text();
    Meisai_Extend_To(meisai_lines_, n);
    auto line = [&]() -> Meisai_Rec& { return meisai_lines_[static_cast<std::size_t>(n)]; };
    if (Is_Blank(text)) {
        line().SHCD.clear();
        return;
    }
    // The unit and tax-class names are cleared first: a goods whose unit or
    // class is missing gets empty names, never those of an earlier lookup.
    Master_Result[3] = std::string();
    Master_Result[6] = std::string();
    bool found = false;
    Ignore_Failure([&] { found = Master_Get("SHOHIN", To_Long(text)); });
    if (!found) {
        // An unknown code keeps the row's name, unit and price.
        line().SHCD = std::to_string(To_Long(text));
        return;
    }
    const std::string name = Value_Text(Master_Result[1]);
    const std::string unit = Value_Text(Master_Result[2]);
    const std::string unit_name = Value_Text(Master_Result[3]);
    const Currency price = To_Currency(Master_Result[4]);
    const std::string tax_class = Value_Text(Master_Result[5]);
    const std::string tax_class_name = Value_Text(Master_Result[6]);

    Meisai_Rec& l = line();
    l.SHCD = text;
    l.SHNAME = name;
    l.TANI = unit;
    l.TANINM = unit_name;
    if (l.SU == 0) l.SU = 1;
    if (price != 0) l.TANKA = price;  // a goods without a price keeps the line's
    l.KZKBN = tax_class;
    l.KZKBNNM = tax_class_name;

    In_SHNAME[r]->Set_Text(name);
    In_TANI[r]->Set_Text(unit);
    L_TANI[r]->setText(qstr(unit_name));
    if (To_Long(In_SU[r]->Text()) == 0) In_SU[r]->Set_Text("1");
    if (price != 0) In_TANKA[r]->Set_Text(Kingaku_Format(price));
    In_KZKBN[r]->Set_Text(tax_class);
    L_KZKBN[r]->setText(qstr(tax_class_name));
    Total_Calc(row);
}

void B_Slip_Ment::In_SHNAME_LostFocus(int row) {
    const std::int64_t n = Line_Of(row);
    Meisai_Extend_To(meisai_lines_, n);
    meisai_lines_[static_cast<std::size_t>(n)].SHNAME = In_SHNAME[static_cast<std::size_t>(row)]->Text();
}

void B_Slip_Ment::In_SU_LostFocus(int row) {
    if (!changed_.is_set(In_SU[0])) return;
    const std::int64_t n = Line_Of(row);
    Meisai_Extend_To(meisai_lines_, n);
    meisai_lines_[static_cast<std::size_t>(n)].SU = To_Long(In_SU[static_cast<std::size_t>(row)]->Text());
    Total_Calc(row);
}

void B_Slip_Ment::Unit_Geometry(int row, bool focused) {
    const auto r = static_cast<std::size_t>(row);
    Code_Cell_Show(In_TANI[r], L_TANI[r], ment_row::Unit_Cell, focused);
}

void B_Slip_Ment::Tax_Class_Geometry(int row, bool focused) {
    const auto r = static_cast<std::size_t>(row);
    Code_Cell_Show(In_KZKBN[r], L_KZKBN[r], ment_row::Tax_Cell, focused);
}

void B_Slip_Ment::In_TANI_LostFocus(int row) {
    // Narrow again whether or not anything was typed.
    Unit_Geometry(row, false);
    if (!changed_.is_set(In_TANI[0])) return;
    const auto r = static_cast<std::size_t>(row);
    const std::int64_t n = Line_Of(row);
    const std::string code = Trim_Text(In_TANI[r]->Text());
    bool found = false;
    Ignore_Failure([&] { found = Master_Get("TANI", To_Long(code)); });
    if (found) {
        Meisai_Extend_To(meisai_lines_, n);
        Meisai_Rec& line = meisai_lines_[static_cast<std::size_t>(n)];
        line.TANI = code;
        line.TANINM = Value_Text(Master_Result[0]);
        L_TANI[r]->setText(qstr(line.TANINM));
        return;
    }
    // A row past the last line is not made a line for an unknown unit.
    if (Meisai_Exists(meisai_lines_, n)) {
        meisai_lines_[static_cast<std::size_t>(n)].TANI = code;
        meisai_lines_[static_cast<std::size_t>(n)].TANINM.clear();
    }
    L_TANI[r]->clear();
}

void B_Slip_Ment::In_TANKA_GotFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    Ignore_Failure([&] { In_TANKA[r]->Set_Text(Currency_Text(Value(In_TANKA[r]->Text()))); });
    changed_.clear(In_TANKA[0]);
    code_list_->Hide();
}

void B_Slip_Ment::In_TANKA_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (changed_.is_set(In_TANKA[0])) {
        Ignore_Failure([&] {
            // Read as the amount it shows ("1,500" is 1500); decimals are
            // rounded away.
            const std::int64_t n = Line_Of(row);
            Meisai_Extend_To(meisai_lines_, n);
            meisai_lines_[static_cast<std::size_t>(n)].TANKA = To_Currency(In_TANKA[r]->Text());
            Total_Calc(row);
        });
    }
    Ignore_Failure([&] { In_TANKA[r]->Set_Text(Kingaku_Format(To_Currency(In_TANKA[r]->Text()))); });
}

void B_Slip_Ment::In_KZKBN_LostFocus(int row) {
    Tax_Class_Geometry(row, false);
    if (!changed_.is_set(In_KZKBN[0])) return;
    const auto r = static_cast<std::size_t>(row);
    const std::int64_t n = Line_Of(row);
    const std::string code = Trim_Text(In_KZKBN[r]->Text());
    auto existing = [&]() -> Meisai_Rec* {
        return Meisai_Exists(meisai_lines_, n) ? &meisai_lines_[static_cast<std::size_t>(n)] : nullptr;
    };
    Ignore_Failure([&] {
        if (code.empty()) {
            // A blank class counts as class 0 in the amounts.
            if (Meisai_Rec* line = existing()) {
                line->KZKBN.clear();
                line->KZKBNNM.clear();
            }
            L_KZKBN[r]->clear();
            return;
        }
        bool found = false;
        Ignore_Failure([&] { found = Master_Get("KZKBN", code); });
        if (found) {
            Meisai_Extend_To(meisai_lines_, n);
            Meisai_Rec& line = meisai_lines_[static_cast<std::size_t>(n)];
            line.KZKBN = code;
            line.KZKBNNM = Value_Text(Master_Result[0]);
            In_KZKBN[r]->Set_Text(code);
            L_KZKBN[r]->setText(qstr(line.KZKBNNM));
            return;
        }
        if (Meisai_Rec* line = existing()) {
            line->KZKBN = code;
            line->KZKBNNM.clear();
        }
        L_KZKBN[r]->clear();
    });
    Total_Calc(row);
}

}  // namespace orvane
