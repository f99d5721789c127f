#pragma once
// The orderer's terms beside the orderer block of both slip screens: the
// collection method, the billing method, the (hidden) tax method and the
// closing day, each with its name label and caption. What the two screens
// do alike with them is written here once: the shop's default terms, a
// customer's terms, and which terms the user sees and may change.

#include "app/core/records/customer_records.h"

class QLabel;

namespace orvane {

class In_Numeric;

struct Customer_Terms_Block {
    In_Numeric* In_CNCD = nullptr;
    In_Numeric* In_KSHOHO = nullptr;
    QLabel* L_KSHOHO = nullptr;
    QLabel* C_SKHOHO = nullptr;
    In_Numeric* In_SKHOHO = nullptr;
    QLabel* L_SKHOHO = nullptr;
    In_Numeric* In_KZHOHO = nullptr;
    QLabel* L_KZHOHO = nullptr;
    QLabel* C_SIME = nullptr;
    In_Numeric* In_SIME = nullptr;
    QLabel* L_SIME = nullptr;
};

// The shop's billing and tax methods with their names, and closing day "0"
// ("なし").
void Terms_Defaults(const Customer_Terms_Block& b);

// The customer's billing method, tax method and closing day with their
// names (the collection method is left to the caller).
void Terms_Of_Customer(const Customer_Terms_Block& b, const Tokuisaki_Record& customer);

// Reloads the orderer's customer record (Found 0 when the code is blank or
// 0) and sets what the user sees: billing method and closing day only on a
// slip that is not cash, typed only when the slip has no customer code; a
// cash slip of a cash customer cannot change its collection method.
void Tokuisaki_Item_Visible(const Customer_Terms_Block& b);

}  // namespace orvane
