#pragma once
// What both slip screens show of a destination or customer found by its
// code, its telephone number or a picker.

#include "app/core/records/customer_records.h"
#include "app/slip_entry/customer_terms_block.h"

namespace orvane {

class Address_Block;
class InText_Multi;

// The records come by value: the fills run change handlers that may look up
// again, and the record as it was found is what fills the block.

// The destination block and its note.
void Todoke_Show(Address_Block& block, InText_Multi* note, Todoke_Record d);

// The orderer block and the customer's terms, the collection method first
// (writing it runs the screen's change handler on the way).
void Tokuisaki_Show(Address_Block& block, const Customer_Terms_Block& terms, Tokuisaki_Record c);

}  // namespace orvane
