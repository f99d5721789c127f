// Orvane: the back-office program of the shop.

#include "app/billing/billing_menu.h"
#include "app/billing/seikyu_install.h"
#include "app/core/program/engine_registration.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/program_language.h"
#include "app/core/program/program_services.h"
#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "app/core/reports/report_draw.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "app/online/inquiry_mail.h"
#include "app/online/live_update.h"
#include "app/online/member_list_download.h"
#include "app/online/online_services.h"
#include "app/online/support_transfer.h"
#include "app/receivables/receivables_menu.h"
#include "app/relay/relay_browser_loader.h"
#include "app/relay/relay_menu.h"
#include "app/settings/maintenance_actions.h"
#include "app/settings/settings_actions.h"
#include "app/settings/settings_menu.h"
#include "app/slip_edit/relay_inquiry.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_entry/slip_entry_menu.h"
#include "app/slip_print/slip_print_install.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/printing/printers.h"

namespace {

// The settings screen a pressed button stands on.
QWidget& settings_screen(QWidget& button) {
    if (QWidget* screen = platform::forms::Screen::find_screen("F_System")) return *screen;
    return *button.window();
}

// The settings screen's online buttons.
void settings_online_install() {
    orvane::Set_Settings_Action("S5", [](QWidget& button) { orvane::Live_Update_Run(settings_screen(button)); });
    orvane::Set_Settings_Action("S7", [](QWidget& button) { orvane::Member_List_Download(settings_screen(button)); });
    orvane::Set_Settings_Action("S4", [](QWidget& button) { orvane::Inquiry_Mail(settings_screen(button)); });
    orvane::Set_Settings_Action("BOPEN", [](QWidget& button) { orvane::Support_Open(settings_screen(button)); });
    orvane::Set_Settings_Action("S8", [](QWidget& button) { orvane::Support_Upload_Ask(settings_screen(button)); });
    orvane::Set_Settings_Action("S9", [](QWidget& button) { orvane::Support_Download_Ask(settings_screen(button)); });
}

}  // namespace

int main(int argc, char** argv) {
    // The relay-site browser shares the application's drawing contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    orvane::Japanese_Locale_Set();
    // Each event it delivers is one action of the clerk's.
    platform::forms::Application app(argc, argv);
    orvane::Japanese_Language_Set();
    orvane::Masters_Menu_Install();
    orvane::Slip_Entry_Menu_Install();
    orvane::Slip_Print_Install();
    orvane::Receivables_Menu_Install();
    orvane::Billing_Menu_Install();
    orvane::Seikyu_Install();
    orvane::Relay_Menu_Install();
    orvane::Slip_Edit_Install();
    orvane::Set_Relay_Inquiry_Show(orvane::Relay_Browser_Show);
    // The customer detail screen's ledger opens the read-only slip view.
    orvane::Set_Ment_Slip_View(orvane::Slip_Brows_Open);
    orvane::Settings_Menu_Install();
    // Every print goes through the drawing control on the menu bar, made
    // from the engine libraries beside the program: a new or moved program
    // folder registers them when the menu bar is made.
    orvane::Set_Report_Draw_Factory([](QWidget& host) {
        orvane::Engine_Libraries_Register(orvane::Program_Folder());
        return orvane::Report_Draw_Make(host);
    });
    orvane::Set_Default_Printer_Source([] { return platform::printing::DefaultPrinterName(); });
    orvane::Maintenance_Actions_Install();
    orvane::Online_Install();
    settings_online_install();
    if (const std::optional<int> ended = orvane::Main()) return *ended;
    return app.exec();
}
