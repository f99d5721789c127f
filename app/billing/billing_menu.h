#pragma once
// Hooks invoicing into the menu bar: the billing button (entry 4) opens the
// invoice run.

namespace orvane {

void Billing_Menu_Install();

}  // namespace orvane
