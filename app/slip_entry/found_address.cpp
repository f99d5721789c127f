/*
 * Shows a found destination or customer in an address block: code, name, zip, address and three
 * phone parts. A destination adds its note. A customer adds its collection method, set here
 * because Terms_Of_Customer leaves it, and the rest of its terms.
 */
#include "app/slip_entry/found_address.h"

#include <QLabel>
#include <string>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/masters/address_block.h"

namespace orvane {

void Todoke_Show(Address_Block& block, InText_Multi* note, Todoke_Record d) {
    block.Fill({std::to_string(d.TDCD), d.TDNAME, d.TDZIP, d.TDADDR, {d.TDTEL1, d.TDTEL2, d.TDTEL3}});
    note->Set_Text(d.TDBIKO);
}

void Tokuisaki_Show(Address_Block& block, const Customer_Terms_Block& terms, Tokuisaki_Record c) {
    block.Fill({std::to_string(c.TSCD), c.TSNAME, c.TSZIP, c.TSADDR, {c.TSTEL1, c.TSTEL2, c.TSTEL3}});
    terms.In_KSHOHO->Set_Text(std::to_string(c.KSHOHO));
    terms.L_KSHOHO->setText(QString::fromStdString(c.KSHOHONM));
    Terms_Of_Customer(terms, c);
}

}  // namespace orvane
