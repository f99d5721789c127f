// The amounts of the slip screen, following every change: line amounts,
// consumption tax, subtotal and total of the own-shop lines, a typed total
// pushed back into the first line, the relay amounts, and the slip's goods
// name made from the goods kind and the usage.

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "app/core/dialogs.h"
#include "app/core/ignore_failure.h"
#include "app/core/master_lookup.h"
#include "app/core/money_range.h"
#include "app/core/screen_state.h"
#include "app/core/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/code_list_queries.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

std::string amount_text(Currency amount) { return Kingaku_Format(amount); }

std::string label_text(const QLabel* label) { return label->text().toStdString(); }

// A terms field as the relay calculation reads it: its number, 0 when it is
// not numeric.
std::int64_t terms_value(const std::string& text) { return Is_Numeric(text) ? To_Long(text) : 0; }

}  // namespace

void B_Slip_Main::connect_amounts() {
    pf::on_got_focus(In_TOTAL, Guarded(In_TOTAL, [this] { In_TOTAL_GotFocus(); }));
    pf::on_lost_focus(In_TOTAL, Guarded(In_TOTAL, [this] { In_TOTAL_LostFocus(); }));

    pf::on_got_focus(In_HINSHU, Guarded(In_HINSHU, [this] {
                         Goods_Kind_GotFocus(In_HINSHU, L_HINSHU, code_list_queries::Hinshu,
                                             code_list_queries::Hinshu_Relay);
                     }));
    pf::on_lost_focus(In_HINSHU, Guarded(In_HINSHU, [this] { Goods_Kind_LostFocus(In_HINSHU, L_HINSHU, "HINSHU"); }));
    pf::on_got_focus(In_YOTO, Guarded(In_YOTO, [this] {
                         Goods_Kind_GotFocus(In_YOTO, L_YOTO, code_list_queries::Yoto, code_list_queries::Yoto_Relay);
                     }));
    pf::on_lost_focus(In_YOTO, Guarded(In_YOTO, [this] { Goods_Kind_LostFocus(In_YOTO, L_YOTO, "YOTO"); }));

    pf::on_got_focus(In_HINMEI, Guarded(In_HINMEI, [this] { changed_.clear(In_HINMEI); }));
}

void B_Slip_Main::Kingaku_Calc() {
    if (To_Long(In_DENKBN->Text()) == 0)
        Total_Calc(-1);
    else
        JTotal_Calc(false);
}

void B_Slip_Main::Total_Reverse_Calc() {
    Lines_Change(In_TOTAL, [this] {
        const std::optional<Currency> typed = Money_Of(In_TOTAL->Text());
        if (!typed) return false;
        const Typed_Total_Fit fit = Total_Reverse(meisai_lines_, *typed, Terms());
        Meisai_Rec& first = meisai_lines_.front();
        first.SU = fit.su;
        first.TANKA = fit.tanka;
        first.KIN = fit.su * fit.tanka;
        if (VScroll->value() == 0) {
            In_SU[0]->Set_Text(std::to_string(first.SU));
            In_TANKA[0]->Set_Text(amount_text(first.TANKA));
            In_KIN[0]->Set_Text(amount_text(first.KIN));
        }
        In_SHOKEI->Set_Text(amount_text(*typed - fit.tax));
        In_TAX->Set_Text(amount_text(fit.tax));
        return Money_In_Range(fit.tax) && Money_In_Range(*typed - fit.tax);
    });
}

void B_Slip_Main::Lines_Change(In_Numeric* field, const std::function<bool()>& change) {
    const Meisai_Array before = meisai_lines_;
    const bool in_range_before = Lines_In_Money_Range(before, Terms());
    // A slip already beyond the range (an old slip copied) can still be
    // edited back into it; the check before saving refuses it meanwhile.
    if (change() && (Lines_In_Money_Range(meisai_lines_, Terms()) || !in_range_before)) return;
    meisai_lines_ = before;
    Rows_Show(true);
    Show_Totals(Lines_Total(meisai_lines_, Terms()));
    Money_Refused(field);
}

void B_Slip_Main::Money_Refused(In_Numeric* field) {
    money_refused_ = true;
    // Told once the focus move under way has ended; then the field takes the
    // focus again for another amount.
    QTimer::singleShot(0, field, [field] {
        std::string message = Money_Range_Message;
        Err_Dialog_Show(message, field, Place_Above_Left_Aligned);
        field->setFocus();
    });
}

bool B_Slip_Main::JTotal_Calc(bool from_total) {
    const bool taxable = Relay_Taxable(terms_value(In_KSHOHO->Text()), terms_value(In_KZHOHO->Text()));
    return Relay_Amounts_Show(In_JKIN, taxable, from_total);
}

void B_Slip_Main::Hinmei_Set() {
    const std::string kind = Value_Text(Null_Conv(label_text(L_HINSHU), ""));
    const std::string usage = Value_Text(Null_Conv(label_text(L_YOTO), ""));
    // Usage first, then kind: "お誕生日" and "花束" make "お誕生日花束".
    In_HINMEI->Set_Text(kind == usage ? usage : usage + kind);
    if (In_DENKBN->Text() == "0") {
        In_SHNAME[0]->Set_Text(Value_Text(Null_Conv(In_HINMEI->Text(), "")));
        In_SHNAME_LostFocus(0);
    }
}

void B_Slip_Main::Show_Plain_Amount(In_Numeric* field) {
    field->Set_Text(Currency_Text(field->Text()));
    // Selected again, as every field is on focus, so that typing replaces
    // the amount.
    field->Set_SelStart(0);
    field->Set_SelLength(static_cast<std::int32_t>(QString::fromStdString(field->Text()).size()));
}

void B_Slip_Main::In_TOTAL_GotFocus() {
    Ignore_Failure([&] { Show_Plain_Amount(In_TOTAL); });
    changed_.clear(In_TOTAL);
}

void B_Slip_Main::In_TOTAL_LostFocus() {
    if (changed_.is_set(In_TOTAL)) Ignore_Failure([&] { Total_Reverse_Calc(); });
    Ignore_Failure([&] { In_TOTAL->Set_Text(amount_text(To_Currency(In_TOTAL->Text()))); });
}

void B_Slip_Main::Goods_Kind_GotFocus(In_Numeric* field, QLabel* label, std::string_view query,
                                      std::string_view relay_query) {
    Fr_TDCN->hide();
    changed_.clear(field);
    Code_Field_Focus(field, label, Is_Relay_Slip() ? relay_query : query);
}

void B_Slip_Main::Goods_Kind_LostFocus(In_Numeric* field, QLabel* label, std::string_view master) {
    if (!changed_.is_set(field)) return;
    Ignore_Failure([&] {
        Master_Get(master, To_Long(field->Text()));
        label->setText(QString::fromStdString(Value_Text(Master_Result[0])));
    });
    Ignore_Failure([&] { Hinmei_Set(); });
}

}  // namespace orvane
