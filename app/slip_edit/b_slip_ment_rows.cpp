// The correction screen's goods fields over the slip's own-shop lines (the
// rows themselves are the slip form's): each field writes what it holds
// into its line when it is left, a change of quantity, price, goods or tax
// class recalculates the amounts, and the unit and tax-class codes open
// beside their names while they have the focus.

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

void B_Slip_Ment::connect_goods_fields() {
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
    }
    connect_goods_rows();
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

void B_Slip_Ment::In_TANI_LostFocus(int row) {
    // Narrow again whether or not anything was typed.
    Unit_Geometry(row, false);
    if (!changed_.is_set(In_TANI[0])) return;
    const std::string code = Trim_Text(In_TANI[static_cast<std::size_t>(row)]->Text());
    Unit_Code_Take(row, code, code, code);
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
    // A blank class counts as class 0 in the amounts.
    Ignore_Failure([&] { Tax_Class_Take(row); });
    Total_Calc(row);
}

}  // namespace orvane
