#pragma once
// The registration of one new customer: code (typed, or the next free
// number), name, postal code and address with lookups both ways, phone in
// three parts, collection method, billing method and closing day from the
// code list, collection term, opening balance, account holder, mail
// address, delivery-slip layout pattern and a note.
//
// The opener sets Tokuisaki_Rec.Found to 0 and shows the screen modally;
// after a save it finds Found -1 and the new code in Tokuisaki_Rec.TSCD.

#include <QLabel>

#include "app/masters/tokuisaki_codes.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class Address_Block;
class Customer_Code_List;
class In_Numeric;
class InText;
class InText_Multi;
struct Tokuisaki_New;

class B_Tokuisaki_Update : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Tokuisaki_Update();

    // The checks of a save, in order; the first that fails shows its
    // message beside B1, puts the focus on its field and returns false.
    // On success Tokuisaki_Rec.TSCD holds the code the customer will get.
    bool Tokuisaki_Check();

    Customer_Code_List* Code_List() const { return code_list_; }

protected:
    void Form_Load() override;

private:
    void build_fields();
    void build_buttons();
    void connect_events();

    void In_KSHOHO_Change();
    void In_Initzan_GotFocus();
    void In_Initzan_LostFocus();
    void B1_Click();

    // A refused check: its message beside B1, the focus on the field.
    bool refuse(const char* message, QWidget* field);
    // Stores the new customer (its code into Tokuisaki_Rec.TSCD); false,
    // after telling why, when another terminal took the typed code or a
    // code the customer names left its master meanwhile.
    bool Tokuisaki_Register(const Tokuisaki_New& customer);

    In_Numeric* In_Tscd = nullptr;
    InText_Multi* In_TSNAME = nullptr;
    InText* In_TSZIP = nullptr;
    platform::forms::PictureButton* TZsrc = nullptr;
    InText_Multi* In_TSADDR = nullptr;
    In_Numeric* In_TSTEL1 = nullptr;
    In_Numeric* In_TSTEL2 = nullptr;
    In_Numeric* In_TSTEL3 = nullptr;
    In_Numeric* In_KSHOHO = nullptr;
    QLabel* L_KSHOHO = nullptr;
    In_Numeric* In_KZHOHO = nullptr;
    QLabel* L_KZHOHO = nullptr;
    In_Numeric* In_SKHOHO = nullptr;
    QLabel* L_SKHOHO = nullptr;
    In_Numeric* In_SIME = nullptr;
    QLabel* L_SIME = nullptr;
    In_Numeric* In_Ksite = nullptr;
    In_Numeric* In_Initzan = nullptr;
    InText* In_KOZA = nullptr;
    InText* In_MAIL = nullptr;
    QLabel* L_NOHIN = nullptr;
    In_Numeric* In_NOHINSHO = nullptr;
    QLabel* L_NOHINSHO = nullptr;
    InText_Multi* In_Comment = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    Customer_Code_List* code_list_ = nullptr;
    // Code, name, postal code, address and phone, with the postal lookups.
    Address_Block* address_ = nullptr;

    // The code of Tokuisaki_Rec.TSCD is the next free one, taken anew at
    // the save.
    bool next_code_ = false;
    // What the save holds the customer's codes to.
    Tokuisaki_Codes_Checked codes_checked_;
};

// Shows the registration screen modally (the customer list's new-customer
// button).
void B_Tokuisaki_Update_Show();

}  // namespace orvane
