/*
 * Registers the billing routines as callbacks through the Set_ functions. The lambdas look up
 * their screen and button only when they are called, so the B_Seikyu screen need not be open at
 * install.
 */
#include "app/billing/seikyu_install.h"

#include <QWidget>

#include "app/billing/b_seikyu_list.h"
#include "app/billing/b_seikyu_reprint.h"
#include "app/billing/billing_services.h"
#include "app/billing/seikyu_commit.h"
#include "app/billing/seikyu_show.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "platform/forms/control_names.h"
#include "platform/forms/screen.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

// A button of the invoice-run screen, where the messages stand.
QWidget* run_button(const char* name) {
    const pf::Screen* screen = pf::Screen::find_screen("B_Seikyu");
    // Without an open B_Seikyu screen the button is null.
    return screen ? pf::find_control(screen, name) : nullptr;
}

}  // namespace

void Seikyu_Install() {
    Set_Seikyu_Commit([](QWidget& screen) { Seikyu_Commit_Run(pf::find_control(&screen, "B2")); });
    Set_Seikyu_List_Show(B_Seikyu_List_Show);
    Set_Seikyu_Reprint_Show([] { B_Seikyu_Reprint_Show(run_button("B4")); });
    // The mode arrives as an int and is narrowed to the int16 that Seikyu_Show takes.
    Set_Ment_Invoice_View([](std::int64_t sno, int mode) { Seikyu_Show(sno, static_cast<std::int16_t>(mode)); });
}

}  // namespace orvane
