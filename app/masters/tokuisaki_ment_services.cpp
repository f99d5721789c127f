/*
 * Keeps one installed routine per service in a function-local static Services, filled by the Set_
 * calls and run by the matching Ment_ calls. A Ment_ call made before its routine is installed
 * writes one log line naming the missing routine and returns. Setting again replaces the earlier
 * routine, and setting an empty function makes that service missing again.
 */
#include "app/masters/tokuisaki_ment_services.h"

#include <string>

#include "platform/log/log.h"

namespace orvane {

namespace {

// An empty member means not installed; each Ment_ call tests its own member before calling it.
struct Services {
    std::function<void(std::int64_t)> slip_view;
    std::function<void(std::int64_t, int)> invoice_view;
    std::function<void(int, std::int64_t, std::int64_t)> payment_entry;
};

Services& installed() {
    static Services services;
    return services;
}

// Every entry goes under the screen name B_Tokuisaki_Ment, with the routine's description in front
// of the fixed text.
void missing(const char* what) {
    platform::log::write("B_Tokuisaki_Ment", std::string(what) + " is not part of this program yet");
}

}  // namespace

void Set_Ment_Slip_View(std::function<void(std::int64_t)> open) { installed().slip_view = std::move(open); }

void Set_Ment_Invoice_View(std::function<void(std::int64_t, int)> show) { installed().invoice_view = std::move(show); }

void Set_Ment_Payment_Entry(std::function<void(int, std::int64_t, std::int64_t)> show) {
    installed().payment_entry = std::move(show);
}

void Ment_Slip_View(std::int64_t dno) {
    if (installed().slip_view)
        installed().slip_view(dno);
    else
        missing("the slip view (Slip_Brows_Open)");
}

void Ment_Invoice_View(std::int64_t sno, int mode) {
    if (installed().invoice_view)
        installed().invoice_view(sno, mode);
    else
        missing("the invoice view (Seikyu_Show)");
}

void Ment_Payment_Entry(int mode, std::int64_t tscd, std::int64_t nno) {
    if (installed().payment_entry)
        installed().payment_entry(mode, tscd, nno);
    else
        missing("the payment dialog (Nyukin_Show)");
}

}  // namespace orvane
