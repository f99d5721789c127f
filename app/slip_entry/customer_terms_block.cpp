/*
 * Writes the orderer's terms block: the shop defaults from System_Rec, a customer's terms from its
 * record, and the visibility and enabling that follow from the collection method and customer
 * code. Tokuisaki_Item_Visible reloads the shared Tokuisaki_Rec before it decides, so code reading
 * that record afterwards sees the orderer's customer.
 */
#include "app/slip_entry/customer_terms_block.h"

#include <QLabel>
#include <initializer_list>
#include <string>

#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_load.h"

namespace orvane {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

constexpr int Cash = 0;

}  // namespace

void Terms_Defaults(const Customer_Terms_Block& b) {
    b.In_SKHOHO->Set_Text(std::to_string(System_Rec.Skhoho));
    b.L_SKHOHO->setText(qstr(System_Rec.SkhohoNm));
    b.In_KZHOHO->Set_Text(std::to_string(System_Rec.Kzhoho));
    b.L_KZHOHO->setText(qstr(System_Rec.KzhohoNm));
    b.In_SIME->Set_Text("0");
    b.L_SIME->setText(QStringLiteral("なし"));
}

void Terms_Of_Customer(const Customer_Terms_Block& b, const Tokuisaki_Record& customer) {
    b.In_SKHOHO->Set_Text(std::to_string(customer.SKHOHO));
    b.L_SKHOHO->setText(qstr(customer.SKHOHONM));
    b.In_KZHOHO->Set_Text(std::to_string(customer.KZHOHO));
    b.L_KZHOHO->setText(qstr(customer.KZHOHONM));
    b.In_SIME->Set_Text(std::to_string(customer.SIME));
    b.L_SIME->setText(qstr(customer.SIME_BIKO));
}

void Tokuisaki_Item_Visible(const Customer_Terms_Block& b) {
    // A code of 0 counts as no customer, the same as a blank one, and clears Found instead of
    // loading.
    const Value code = Zero_To_Null(b.In_CNCD->Text());
    if (!Is_Null(code))
        Tokuisaki_Load(To_Long(code));
    else
        Tokuisaki_Rec.Found = 0;

    // Each call starts from enabled, so the field is disabled only while the cash-customer case
    // holds.
    b.In_KSHOHO->setEnabled(true);
    // Any method other than 0 counts as billed, e.g. 1 (credit).
    const bool billed = To_Long(b.In_KSHOHO->Text()) != Cash;
    // A cash customer stays cash.
    if (!billed && Tokuisaki_Rec.Found && Tokuisaki_Rec.KSHOHO == Cash) b.In_KSHOHO->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{b.C_SKHOHO, b.In_SKHOHO, b.L_SKHOHO, b.C_SIME, b.In_SIME, b.L_SIME})
        w->setVisible(billed);
    // On a cash slip the enabled state of the hidden fields is left as it was.
    if (billed) {
        // Typed only for a credit slip without a customer code; otherwise
        // they come from the customer master.
        const bool no_code = Is_Blank(b.In_CNCD->Text());
        b.In_SKHOHO->setEnabled(no_code);
        b.In_SIME->setEnabled(no_code);
    }
}

}  // namespace orvane
