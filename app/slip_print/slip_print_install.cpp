/*
 * Installs Print_Slip_Request as the print hook that the slip screens call through
 * Installed_Slip_Services.
 */
#include "app/slip_print/slip_print_install.h"

#include "app/slip_entry/slip_services.h"
#include "app/slip_print/print_slip.h"

namespace orvane {

void Slip_Print_Install() { Installed_Slip_Services().Print_Slip = Print_Slip_Request; }

}  // namespace orvane
