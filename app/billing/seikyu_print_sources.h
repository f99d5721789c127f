#pragma once
// What the invoice forms print, read from the two places an invoice comes
// from: the run print takes the committed candidates of the invoice run
// (W_SEIKYU ticked for closing and printing, in invoice-number order, with
// their slips from W_SEIKYUS); the reissue takes one stored invoice
// (T_SEIKYU in DATA.mdb, else in OldDATA.mdb) with the slips it billed,
// which the commit archived in OldDATA.mdb. Both find the goods lines of a
// slip in OldDATA.mdb and their unit names in DATA.mdb.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

struct Seikyu_Invoice {
    Value sno;  // the invoice number
    std::int64_t tscd = 0;
    Value smdate;              // the closing date as stored
    Value name, zip, address;  // the billed customer
    Value skhoho;              // billing method; 0 carries the balance forward
    Value zenzan, nyukin, kaiage, tax, total;
    std::array<Value, 8> logo;  // 1 to 7: the shop lines kept with a candidate (run print only)
};

struct Seikyu_Slip {
    Value date, dno, goods, recipient, amount, tax;
};

struct Seikyu_Goods {
    Value shname, su, tani, taninm, tanka, kin;
};

// The run print's invoices, and the slips of one of them.
std::vector<Seikyu_Invoice> Seikyu_Run_Invoices();
std::vector<Seikyu_Slip> Seikyu_Run_Slips(std::int64_t tscd);

// The stored invoice `sno` (nothing when neither file holds it), and the
// slips it billed.
std::optional<Seikyu_Invoice> Seikyu_Stored_Invoice(std::int64_t sno);
std::vector<Seikyu_Slip> Seikyu_Billed_Slips(std::int64_t sno);

// The goods lines of slip `dno`, in line order, with their unit names.
class Seikyu_Goods_Reader {
public:
    Seikyu_Goods_Reader();
    std::vector<Seikyu_Goods> lines_of(const Value& dno);

private:
    std::vector<std::pair<std::int64_t, std::string>> units_;
};

// Whether the invoice carries the balance forward (a billing method of 0;
// an empty one does not).
bool Seikyu_Balance_Forward(const Seikyu_Invoice& invoice);

}  // namespace orvane
