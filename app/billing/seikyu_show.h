#pragma once
// Opening the invoice view: the invoice list opens it with the cancel
// offered, the customer detail screen's ledger without.

#include <cstdint>

namespace orvane {

// 1 when the view offers the cancel (set with the invoice number by
// Seikyu_Show; the number is Seikyu_View_Sno).
extern std::int16_t Seikyu_View_Cancel;

// Stores the number and the cancel switch and shows the view, not modal.
// An invoice in neither database shows nothing.
void Seikyu_Show(std::int64_t sno, std::int16_t cancel);

}  // namespace orvane
