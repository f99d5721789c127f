#pragma once
// The detail screen of one customer: its master data beside its ledger
// (取引履歴: opening balance, credit sales, payments and invoices with the
// balance after each). From it the user corrects and saves the customer
// (B1), deletes it when nothing is open on it (B2), prints its address label
// (B3), enters a payment (B4), exports the ledger (B5), recomputes the
// balance (B_Zancalc) and opens the slip or invoice behind a ledger line.
//
// Opened only through Tokuisaki_Ment_Open, which loads the customer into
// Tokuisaki_Rec, sets its mode (1 editable, 0 view only) and builds the
// ledger W_MOTOCHO first; one screen at a time. A save or a delete sets
// Tokuisaki_Rec.Found to -1, refreshes the customer list when it is open and
// closes the screen. Both act on the customer as the screen showed it: what
// another terminal changed since is told and the screen stays
// (tokuisaki_save.h, tokuisaki_delete.h); so is a code the save writes
// that left its master meanwhile (tokuisaki_codes.h).

#include <QLabel>

#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_codes.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Address_Block;
class Customer_Code_List;
class In_Numeric;
class InText;
class InText_Multi;

class B_Tokuisaki_Ment : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Tokuisaki_Ment();

    // The rules of a save, in order; the first that fails shows its message
    // beside B1, puts the focus on its field and returns false.
    bool Tokuisaki_Check();
    // Whether the collection method may be changed: a cash customer, or one
    // without live credit slips and with a balance of 0 shown.
    bool Kshoho_Change_Check();

    void B1_Click();
    void B2_Click();
    void B3_Click();
    void B4_Click();
    void B5_Click();
    void B_Zancalc_Click();
    // A pick of ledger row `row`.
    void Ledger_Pick(int row);

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }
    Customer_Code_List* Code_List() const { return code_list_; }

    // Row colours of the ledger: payments pink, invoices green.
    static constexpr unsigned Payment_Color = 0x00E4E4F1;
    static constexpr unsigned Invoice_Color = 0x0097FFD2;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void build_fields();
    void build_ledger();
    void build_buttons();
    void connect_events();
    void fill_fields();
    void apply_mode();
    void show_ledger();
    void color_row(int row);
    // Refreshes an open customer list, sets Found and closes the screen.
    void finish();
    // The label, payment and export buttons move the focus first.
    void focus_name_or_exit();
    bool refuse(const char* message, QWidget* field);
    void tell(const std::string& message, QWidget* button);

    In_Numeric* In_TSCD = nullptr;
    InText_Multi* In_TSNAME = nullptr;
    InText* In_TSZIP = nullptr;
    platform::forms::PictureButton* TZsrc = nullptr;
    InText_Multi* In_TSADDR = nullptr;
    In_Numeric* In_TSTEL1 = nullptr;
    In_Numeric* In_TSTEL2 = nullptr;
    In_Numeric* In_TSTEL3 = nullptr;
    In_Numeric* In_KSHOHO = nullptr;
    QLabel* L_KSHOHO = nullptr;
    In_Numeric* In_SKHOHO = nullptr;
    QLabel* L_SKHOHO = nullptr;
    In_Numeric* In_KZHOHO = nullptr;
    QLabel* L_KZHOHO = nullptr;
    In_Numeric* In_SIME = nullptr;
    QLabel* L_SIME = nullptr;
    In_Numeric* In_Ksite = nullptr;
    InText* In_KOZA = nullptr;
    InText* In_MAIL = nullptr;
    In_Numeric* In_Initzan = nullptr;
    InText* In_Zan = nullptr;
    platform::forms::PictureButton* B_Zancalc = nullptr;
    QLabel* L_NOHIN = nullptr;
    In_Numeric* In_NOHINSHO = nullptr;
    QLabel* L_NOHINSHO = nullptr;
    InText_Multi* In_Comment = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    platform::forms::PictureButton* B5 = nullptr;
    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;
    Customer_Code_List* code_list_ = nullptr;
    Address_Block* address_ = nullptr;
    // The customer as Tokuisaki_Ment_Open read it: what the save and the
    // delete hold it to.
    Tokuisaki_As_Shown shown_;
    // What the save holds the customer's codes to.
    Tokuisaki_Codes_Checked codes_checked_;
};

// Shows B_Tokuisaki_Ment non-modally for Tokuisaki_Rec (installed into
// Tokuisaki_Ment_Open).
void B_Tokuisaki_Ment_Show();

}  // namespace orvane
