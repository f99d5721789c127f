// The orderer's terms and the amounts of the correction screen: the
// collection method's change, which terms are shown, the line amounts with
// tax and totals, a typed total taken over by the first line, the relay
// detail, and the goods name. The arithmetic is the entry screen's
// (line_amounts.h); this file reads and writes the correction screen's
// fields around it.

#include <QLabel>
#include <QScrollBar>
#include <optional>

#include "app/core/accounting/money_range.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_edit/b_slip_ment.h"

namespace orvane {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// The name a code master gives a code, "" when it has none.
std::string master_name(std::string_view kind, const std::string& code) {
    return Master_Get(kind, code) ? Value_Text(Master_Result[0]) : std::string();
}

std::string caption(const QLabel* label) { return Trim_Text(label->text().toStdString()); }

constexpr std::int64_t Cash = 0;
constexpr std::int64_t Credit = 1;

}  // namespace

// ---- terms ----------------------------------------------------------------

void B_Slip_Ment::Kshoho_Change() {
    const std::string text = In_KSHOHO->Text();
    const std::int64_t method = To_Long(text);
    if (method == Credit) {
        Ignore_Failure([&] {
            Tokuisaki_Load(To_Long(In_CNCD->Text()));
            if (Tokuisaki_Rec.Found) {
                // Also when the customer's own method is cash: the name
                // beside the code is the customer's.
                const Tokuisaki_Record customer = Tokuisaki_Rec;
                L_KSHOHO->setText(qstr(customer.KSHOHONM));
                Terms_Of_Customer(Terms_Block(), customer);
            } else {
                // No customer to take them from: the terms stay as typed.
                L_KSHOHO->setText(qstr(master_name("KSHOHO", text)));
            }
        });
    } else {
        Ignore_Failure([&] {
            L_KSHOHO->setText(method == Cash && !Trim_Text(text).empty() ? qstr(master_name("KSHOHO", text))
                                                                         : QString());
        });
        Ignore_Failure([&] { Terms_Defaults(Terms_Block()); });
    }
    Tokuisaki_Item_Visible();
    Ignore_Failure([&] { Kingaku_Calc(); });
}

// ---- amounts --------------------------------------------------------------

void B_Slip_Ment::Kingaku_Calc() {
    if (urkbn_ == 0)
        Total_Calc(-1);
    else
        JTotal_Calc(false);
}

void B_Slip_Ment::Total_Reverse_Calc() {
    // A total beyond the money range is left as typed; the check refuses it.
    const std::optional<Currency> typed = Money_Of(In_TOTAL->Text());
    if (!typed) return;
    // Unlike the line totals, a credit customer taxed by invoice (tax method
    // 1) gets no tax here at all, also not on class-0 lines.
    const Typed_Total_Fit fit = Total_Reverse(meisai_lines_, *typed, Terms());
    Meisai_Rec& first = meisai_lines_.front();
    first.SU = fit.su;
    first.TANKA = fit.tanka;
    first.KIN = fit.su * fit.tanka;
    if (VScroll->value() == 0) {
        In_SU[0]->Set_Text(Kingaku_Format(first.SU));
        In_TANKA[0]->Set_Text(Kingaku_Format(first.TANKA));
        In_KIN[0]->Set_Text(Kingaku_Format(first.KIN));
    }
    In_SHOKEI->Set_Text(Kingaku_Format(*typed - fit.tax));
    In_TAX->Set_Text(Kingaku_Format(fit.tax));
}

bool B_Slip_Ment::JTotal_Calc(bool reverse) {
    const bool taxable = Relay_Taxable(To_Long(In_KSHOHO->Text()), To_Long(In_KZHOHO->Text()));
    return Relay_Amounts_Show(In_JTANKA, taxable, reverse);
}

void B_Slip_Ment::Hinmei_Set() {
    // Usage first, then kind: "お誕生日" and "花束" make "お誕生日花束".
    const std::string usage = caption(L_YOTO), kind = caption(L_HINSHU);
    In_HINMEI->Set_Text(usage == kind ? usage : Trim_Text(usage + kind));
    if (urkbn_ == 0) First_Line_Name(Trim_Text(In_HINMEI->Text()));
}

}  // namespace orvane
