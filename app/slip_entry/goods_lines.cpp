// The entry screen's goods fields over the shop's own goods lines (the rows
// themselves are the slip form's): each goods field writes what it holds
// into its line when it is left, and a change of quantity, price, goods or
// tax class recalculates the amounts.

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "app/core/accounting/money_range.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/code_list_queries.h"
#include "app/slip_entry/goods_row_geometry.h"
#include "platform/forms/box_control.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }
std::string trimmed(const std::string& text) { return Value_Text(Null_Conv(text, "")); }
std::string amount_text(Currency amount) { return Kingaku_Format(amount); }

}  // namespace

void B_Slip_Main::connect_goods_lines() {
    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        pf::on_got_focus(In_SHCD[r], Guarded(In_SHCD[r], [this, j] { In_SHCD_GotFocus(j); }));
        pf::on_lost_focus(In_SHCD[r], Guarded(In_SHCD[r], [this, j] { In_SHCD_LostFocus(j); }));
        pf::on_lost_focus(In_SHNAME[r], Guarded(In_SHNAME[r], [this, j] { In_SHNAME_LostFocus(j); }));
        // The quantity field opens no code list. Entering it only clears its change mark, so
        // leaving it acts only on an edit made since.
        pf::on_got_focus(In_SU[r], Guarded(In_SU[r], [this, r] { changed_.clear(In_SU[r]); }));
        pf::on_lost_focus(In_SU[r], Guarded(In_SU[r], [this, j] { In_SU_LostFocus(j); }));
        pf::on_got_focus(In_TANI[r], Guarded(In_TANI[r], [this, j] { In_TANI_GotFocus(j); }));
        pf::on_lost_focus(In_TANI[r], Guarded(In_TANI[r], [this, j] { In_TANI_LostFocus(j); }));
        pf::on_got_focus(In_TANKA[r], Guarded(In_TANKA[r], [this, j] { In_TANKA_GotFocus(j); }));
        pf::on_lost_focus(In_TANKA[r], Guarded(In_TANKA[r], [this, j] { In_TANKA_LostFocus(j); }));
        pf::on_got_focus(In_KZKBN[r], Guarded(In_KZKBN[r], [this, j] { In_KZKBN_GotFocus(j); }));
        pf::on_lost_focus(In_KZKBN[r], Guarded(In_KZKBN[r], [this, j] { In_KZKBN_LostFocus(j); }));
        // The name, quantity and price fields have no code list of their own, so they go through
        // hide_lists_on_focus.
        for (QWidget* plain :
             {static_cast<QWidget*>(In_SHNAME[r]), static_cast<QWidget*>(In_SU[r]), static_cast<QWidget*>(In_TANKA[r])})
            hide_lists_on_focus(plain);
    }
    connect_goods_rows();
    pf::on_lost_focus(In_HINMEI, Guarded(In_HINMEI, [this] { In_HINMEI_LostFocus(); }));
}

// ---- the goods fields ------------------------------------------------------

void B_Slip_Main::Default_Tax_Class_Fill(int row) {
    const auto r = static_cast<std::size_t>(row);
    // Only a blank class is filled, so a class the user typed is never overwritten.
    if (!Is_Blank(In_KZKBN[r]->Text())) return;
    const std::string code = std::to_string(System_Rec.INITKZKBN);
    In_KZKBN[r]->Set_Text(code);
    L_KZKBN[r]->setText(qstr(default_tax_class_name_));
    // The field is filled even when no line exists, but the line only when it already does. Both
    // callers extend the array first, so their line is always written.
    const std::int64_t n = Line_Of(row);
    if (!Meisai_Exists(meisai_lines_, n)) return;
    meisai_lines_[static_cast<std::size_t>(n)].KZKBN = code;
    meisai_lines_[static_cast<std::size_t>(n)].KZKBNNM = default_tax_class_name_;
}

void B_Slip_Main::In_SHCD_GotFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    Fr_TDCN->hide();
    // The change mark is cleared on entry, so merely passing through the field leads to no lookup
    // on leaving.
    changed_.clear(In_SHCD[r]);
    Code_Field_Focus(In_SHCD[r], In_SHNAME[r], code_list_queries::Shohin);
}

void B_Slip_Main::In_SHCD_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    // An untouched code is not looked up again, which would overwrite a name or price edited by
    // hand.
    if (!changed_.is_set(In_SHCD[r])) return;
    Lines_Change(In_SHCD[r], [this, row] { return Goods_Take(row); });
}

bool B_Slip_Main::Goods_Take(int row) {
    const auto r = static_cast<std::size_t>(row);
    const std::int64_t n = Line_Of(row);
    const std::string code = trimmed(In_SHCD[r]->Text());
    auto line = [&]() -> Meisai_Rec& { return meisai_lines_[static_cast<std::size_t>(n)]; };

    // A blank code clears only the code, and only on an existing line. The name, quantity and
    // price the line had stay as they were.
    if (code.empty()) {
        if (Meisai_Exists(meisai_lines_, n)) line().SHCD.clear();
        return true;
    }
    bool found = false;
    // The unit and tax-class names are cleared first: a goods whose unit or
    // class is missing gets empty names, never those of an earlier lookup.
    Master_Result[3] = std::string();
    Master_Result[6] = std::string();
    // The lookup takes the number of the raw text. A lookup that fails is swallowed and leaves
    // found false, so the code is treated as unknown.
    Ignore_Failure([&] { found = Master_Get("SHOHIN", To_Long(In_SHCD[r]->Text())); });
    if (!found) {
        // An unknown code is kept as typed, with the rest of the line left alone.
        if (Meisai_Exists(meisai_lines_, n)) line().SHCD = code;
        return true;
    }
    const std::string name = Value_Text(Master_Result[1]);
    const std::string unit = Value_Text(Master_Result[2]);
    const std::string unit_name = Value_Text(Master_Result[3]);
    const std::optional<Currency> price = Money_Of(Master_Result[4]);
    // Returning here writes nothing, so the line and fields keep their previous values.
    if (!price) return false;  // a master price beyond what a slip holds
    const std::string tax_class = Value_Text(Master_Result[5]);
    const std::string tax_class_name = Value_Text(Master_Result[6]);

    // A code typed on a row past the array's end creates its line, and any lines between come in
    // empty.
    Meisai_Extend_To(meisai_lines_, n);
    Meisai_Rec& l = line();
    l.SHCD = code;
    l.SHNAME = name;
    l.TANI = unit;
    l.TANINM = unit_name;
    // Example: a new line with quantity 0 gets 1 so its amount is not zero, while a line already
    // at 3 stays at 3.
    if (l.SU == 0) l.SU = 1;
    if (*price != 0) l.TANKA = *price;  // a goods without a price keeps the line's
    l.KZKBN = tax_class;
    l.KZKBNNM = tax_class_name;

    In_SHNAME[r]->Set_Text(name);
    In_TANI[r]->Set_Text(unit);
    L_TANI[r]->setText(qstr(unit_name));
    if (Num_Text(In_SU[r]->Text()).empty()) In_SU[r]->Set_Text("1");
    if (*price != 0) In_TANKA[r]->Set_Text(amount_text(*price));
    In_KZKBN[r]->Set_Text(tax_class);
    L_KZKBN[r]->setText(qstr(tax_class_name));
    // The recalculation runs only after both the line and the fields hold the new goods.
    Total_Calc(row);
    return true;
}

// The name is stored untrimmed on every exit, changed or not, and creates the line if needed.
void B_Slip_Main::In_SHNAME_LostFocus(int row) {
    const std::int64_t n = Line_Of(row);
    Meisai_Extend_To(meisai_lines_, n);
    meisai_lines_[static_cast<std::size_t>(n)].SHNAME = In_SHNAME[static_cast<std::size_t>(row)]->Text();
}

void B_Slip_Main::In_SU_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (!changed_.is_set(In_SU[r])) return;
    Lines_Change(In_SU[r], [this, row, r] {
        const std::int64_t n = Line_Of(row);
        Meisai_Extend_To(meisai_lines_, n);
        meisai_lines_[static_cast<std::size_t>(n)].SU = To_Long(In_SU[r]->Text());
        Default_Tax_Class_Fill(row);
        Total_Calc(row);
        return true;
    });
}

void B_Slip_Main::In_TANI_GotFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    // The code widens while focused. The matching narrowing at 237 runs before the change check,
    // so the field shrinks even when nothing was typed.
    Unit_Geometry(row, true);
    Fr_TDCN->hide();
    changed_.clear(In_TANI[r]);
    Code_Field_Focus(In_TANI[r], L_TANI[r], code_list_queries::Tani);
}

void B_Slip_Main::In_TANI_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    Unit_Geometry(row, false);
    if (!changed_.is_set(In_TANI[r])) return;
    const std::int64_t n = Line_Of(row);
    const std::string text = In_TANI[r]->Text();
    // A blank unit is stored as "0", the "none" form of TANI, and its name is cleared.
    if (Is_Blank(text)) {
        Meisai_Extend_To(meisai_lines_, n);
        meisai_lines_[static_cast<std::size_t>(n)].TANI = std::to_string(0);
        meisai_lines_[static_cast<std::size_t>(n)].TANINM.clear();
        L_TANI[r]->clear();
        return;
    }
    Unit_Code_Take(row, text, std::to_string(To_Long(text)), text);
}

void B_Slip_Main::In_TANKA_GotFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    // A failure to show the plain amount is ignored. The mark is cleared after that rewrite, so
    // the rewrite itself does not count as an edit.
    Ignore_Failure([&] { Show_Plain_Amount(In_TANKA[r]); });
    changed_.clear(In_TANKA[r]);
}

void B_Slip_Main::In_TANKA_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (changed_.is_set(In_TANKA[r])) {
        Lines_Change(In_TANKA[r], [this, row, r] {
            // Read as the amount it shows: "1,500" is 1500 yen, as the field
            // will display it.
            const std::optional<Currency> price = Money_Of(In_TANKA[r]->Text());
            // An unreadable or out-of-range price returns false before anything is written to the
            // line.
            if (!price) return false;
            const std::int64_t n = Line_Of(row);
            Meisai_Extend_To(meisai_lines_, n);
            meisai_lines_[static_cast<std::size_t>(n)].TANKA = *price;
            // A price with no quantity gets quantity 1 in both the field and the line, so the
            // amount is not zero.
            if (Is_Blank(In_SU[r]->Text())) {
                In_SU[r]->Set_Text("1");
                meisai_lines_[static_cast<std::size_t>(n)].SU = 1;
            }
            Default_Tax_Class_Fill(row);
            Total_Calc(row);
            return true;
        });
    }
    // The price is reformatted on every exit, changed or not, and also when the new price was
    // rejected.
    In_TANKA[r]->Set_Text(amount_text(To_Currency(In_TANKA[r]->Text())));
}

void B_Slip_Main::In_KZKBN_GotFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    Tax_Class_Geometry(row, true);
    Fr_TDCN->hide();
    changed_.clear(In_KZKBN[r]);
    Code_Field_Focus(In_KZKBN[r], L_KZKBN[r], code_list_queries::Kzkbn);
}

void B_Slip_Main::In_KZKBN_LostFocus(int row) {
    const auto r = static_cast<std::size_t>(row);
    // The tax-class code is narrowed before the change check, so it shrinks even when unchanged.
    Tax_Class_Geometry(row, false);
    if (!changed_.is_set(In_KZKBN[r])) return;
    // A class that adds the tax on top can take the total past the range.
    Lines_Change(In_KZKBN[r], [this, row] {
        Tax_Class_Take(row);
        Total_Calc(row);
        return true;
    });
}

void B_Slip_Main::In_HINMEI_LostFocus() {
    // Only an edited text on a slip whose In_DENKBN is "0" is copied. It goes into the first goods
    // row's name and is then stored through that row's own name handler.
    if (!changed_.is_set(In_HINMEI) || In_DENKBN->Text() != "0") return;
    In_SHNAME[0]->Set_Text(trimmed(In_HINMEI->Text()));
    In_SHNAME_LostFocus(0);
}

}  // namespace orvane
