#pragma once
// What the invoice view shows of one committed invoice: its row of T_SEIKYU
// (the latest invoice of a customer lies in DATA.mdb, an earlier one in the
// archive OldDATA.mdb) and the slips it billed with their goods lines, all
// of which the commit moved into the archive. Read in one go, nothing
// written.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

struct Seikyu_View_Goods {
    Value shname, su, tani, taninm, tanka, kin;
};

struct Seikyu_View_Slip {
    Value htdate, dno, hinmei, cnname, tdname, total, tax;
    std::vector<Seikyu_View_Goods> goods;
};

struct Seikyu_View_Invoice {
    std::int64_t sno = 0, tscd = 0;
    Value smdate, cnzip, cnaddr, cnname, skhoho;
    Value zenzan, nyukin, kaiage, tax, total;
    bool archived = false;                // found only in OldDATA.mdb
    std::vector<Seikyu_View_Slip> slips;  // by slip date, then number
};

// Invoice `sno`, with its slips and, when `with_goods`, their goods lines;
// nothing when neither file holds it.
std::optional<Seikyu_View_Invoice> Seikyu_View_Read(std::int64_t sno, bool with_goods);

}  // namespace orvane
