#pragma once
// Installs the receivables screens into the menu bar (Set_Menu_Opener):
// entry 5 "入金処理" opens the payment-entry customer list, entry 6
// "月末処理" the receivables screen; and the customer ledger build into the
// opening of the customer detail screen.

namespace orvane {

void Receivables_Menu_Install();

}  // namespace orvane
