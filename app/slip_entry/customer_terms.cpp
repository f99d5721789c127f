// The orderer's collection terms: the collection method, billing method,
// tax method and closing day beside the orderer block. A credit slip with a
// registered customer takes the customer's terms and they cannot be typed;
// a cash slip takes the shop's defaults and hides the billing rows. Every
// change of the collection method ends in a new amount calculation.

#include <QLabel>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/customer_terms_block.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// The name a code master gives a code, "" when it has none.
std::string master_name(std::string_view kind, const std::string& code) {
    return Master_Get(kind, code) ? Value_Text(Master_Result[0]) : std::string();
}

constexpr int Cash = 0;
constexpr int Credit = 1;

}  // namespace

void B_Slip_Main::connect_customer_terms() {
    // The got-focus side (the code lists) is wired with the code lists.
    pf::on_lost_focus(In_KSHOHO, Guarded(In_KSHOHO, [this] { In_KSHOHO_LostFocus(); }));
    pf::on_lost_focus(In_SKHOHO, Guarded(In_SKHOHO, [this] { In_SKHOHO_LostFocus(); }));
    pf::on_lost_focus(In_SIME, Guarded(In_SIME, [this] { In_SIME_LostFocus(); }));
}

void B_Slip_Main::Terms_Defaults() { orvane::Terms_Defaults(Terms_Block()); }

void B_Slip_Main::Kshoho_Change() {
    const std::string text = In_KSHOHO->Text();
    const std::int64_t method = To_Long(text);
    if (method == Credit) {
        Tokuisaki_Load(To_Long(In_CNCD->Text()));
        if (Tokuisaki_Rec.Found && Tokuisaki_Rec.KSHOHO == Cash) {
            // A cash customer: the slip's terms stay as they are.
            L_KSHOHO->setText(QStringLiteral("現金"));
        } else if (Tokuisaki_Rec.Found) {
            const Tokuisaki_Record customer = Tokuisaki_Rec;
            L_KSHOHO->setText(qstr(customer.KSHOHONM));
            Terms_Of_Customer(Terms_Block(), customer);
        } else {
            // Typed terms of a customer without a code stay.
            L_KSHOHO->setText(qstr(master_name("KSHOHO", text)));
        }
    } else if (method == Cash) {
        L_KSHOHO->setText(Trim_Text(text).empty() ? QString() : qstr(master_name("KSHOHO", text)));
        Terms_Defaults();
    } else {
        // An unknown method is taken back; emptying the field runs this
        // again as cash.
        if (!text.empty()) In_KSHOHO->Set_Text("");
        L_KSHOHO->clear();
        Terms_Defaults();
    }
    Tokuisaki_Item_Visible();
    Kingaku_Calc();
}

void B_Slip_Main::In_KSHOHO_LostFocus() {
    if (!changed_.is_set(In_KSHOHO)) return;
    Ignore_Failure([&] { In_KSHOHO->Set_Text(std::to_string(To_Long(In_KSHOHO->Text()))); });
    Ignore_Failure([&] { Kshoho_Change(); });
}

void B_Slip_Main::In_SKHOHO_LostFocus() {
    if (!changed_.is_set(In_SKHOHO)) return;
    Ignore_Failure([&] { In_SKHOHO->Set_Text(std::to_string(To_Long(In_SKHOHO->Text()))); });
    Ignore_Failure([&] {
        // An unknown billing method falls back to the shop's.
        if (!Master_Get("SKHOHO", In_SKHOHO->Text())) {
            In_SKHOHO->Set_Text(std::to_string(System_Rec.Skhoho));
            Master_Get("SKHOHO", In_SKHOHO->Text());
        }
        L_SKHOHO->setText(qstr(Value_Text(Master_Result[0])));
    });
}

void B_Slip_Main::In_SIME_LostFocus() {
    if (!changed_.is_set(In_SIME)) return;
    Ignore_Failure([&] { In_SIME->Set_Text(std::to_string(To_Long(In_SIME->Text()))); });
    Ignore_Failure([&] {
        // Only the closing days offered in the master count; any other
        // becomes "none".
        if (!Master_Get("SIME", In_SIME->Text())) {
            In_SIME->Set_Text("0");
            Master_Get("SIME", In_SIME->Text());
        }
        L_SIME->setText(qstr(Value_Text(Master_Result[1])));
    });
}

}  // namespace orvane
