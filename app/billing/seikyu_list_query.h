#pragma once
// The rows the invoice-run screen shows: the candidates of W_SEIKYU in the
// table's order, narrowed by the customer code and a part of the name. Both
// filters go in as bound parameters; the name matches its text literally.

#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

struct Seikyu_Filters {
    std::string Tscd;    // code, equal ("1,234" is 1234; not a whole number: no row)
    std::string Tsname;  // name contains, as typed; blanks only: no condition
};

List_Query Seikyu_List_Query(const Seikyu_Filters& filters);

}  // namespace orvane
