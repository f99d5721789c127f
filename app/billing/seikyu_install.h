#pragma once
// Installs the later parts of invoicing where the program reaches them: the
// commit, the invoice list and the reprint behind the invoice-run screen,
// and the invoice view behind the customer detail screen's ledger.

namespace orvane {

void Seikyu_Install();

}  // namespace orvane
