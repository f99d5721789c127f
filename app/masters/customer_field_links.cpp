/*
 * Wires the customer screens' fields, found by control name, into a shared code list and a new
 * address block. Link_Customer_Codes registers four code fields with their name labels and kinds,
 * then registers the tax-method code for key movement only. Link_Customer_Address builds an
 * Address_Block over the postal-code, address and three telephone fields and the zip-search
 * button.
 */
#include "app/masters/customer_field_links.h"

#include <QLabel>

#include "app/core/in_numeric.h"
#include "app/masters/address_block.h"
#include "app/masters/customer_code_list.h"
#include "platform/forms/screen.h"

namespace orvane {

void Link_Customer_Codes(Customer_Code_List& list, const platform::forms::Screen& screen) {
    // Both lookups go by control name, so these names must stay equal to the ones Customer_Fields
    // gives when it creates the fields.
    const auto code = [&](const char* name) { return screen.control_as<In_Numeric>(name); };
    const auto label = [&](const char* name) { return screen.control_as<QLabel>(name); };
    list.Add_Field(code("In_KSHOHO"), label("L_KSHOHO"), Customer_Code_Kind::Kshoho);
    list.Add_Field(code("In_SKHOHO"), label("L_SKHOHO"), Customer_Code_Kind::Skhoho);
    list.Add_Field(code("In_SIME"), label("L_SIME"), Customer_Code_Kind::Sime);
    list.Add_Field(code("In_NOHINSHO"), label("L_NOHINSHO"), Customer_Code_Kind::Nohinsho);
    list.Add_Keys(code("In_KZHOHO"));
}

Address_Block* Link_Customer_Address(platform::forms::Screen* screen, std::string_view code) {
    // The field names here match those Customer_Fields::Address creates; the options send the
    // browser's focus to the address and trim the current value.
    return new Address_Block(screen,
                             {.code = std::string(code),
                              .name = "In_TSNAME",
                              .zip = "In_TSZIP",
                              .addr = "In_TSADDR",
                              .tel = {"In_TSTEL1", "In_TSTEL2", "In_TSTEL3"},
                              .zip_search = "TZsrc"},
                             {.browser_focus = Address_Block_Options::Browser_Focus::Address, .trim_current = true});
}

}  // namespace orvane
