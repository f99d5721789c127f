#pragma once
// What both customer screens link to their fields, by the fields' names:
// the code list of the terms and the delivery-slip pattern, and the address
// block of the name, postal code, address and telephone.

#include <string_view>

namespace platform::forms {
class Screen;
}

namespace orvane {

class Address_Block;
class Customer_Code_List;

// The collection method, billing method, closing day and delivery-slip
// pattern show their lists in `list`; the hidden tax method moves through
// its list by keys only.
void Link_Customer_Codes(Customer_Code_List& list, const platform::forms::Screen& screen);

// The postal lookups both ways and the postal browser, for the customer
// whose code field is `code`.
Address_Block* Link_Customer_Address(platform::forms::Screen* screen, std::string_view code);

}  // namespace orvane
