/*
 * Registers Seikyu_Open as the opener of menu entry 4, which starts the invoice run.
 */
#include "app/billing/billing_menu.h"

#include "app/billing/b_seikyu.h"
#include "app/core/screens/menu_entries.h"

namespace orvane {

namespace {
constexpr int Menu_Billing = 4;
}  // namespace

void Billing_Menu_Install() { Set_Menu_Opener(Menu_Billing, Seikyu_Open); }

}  // namespace orvane
