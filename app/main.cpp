// Orvane: the back-office program of the shop.

#include <QApplication>

#include "app/core/startup.h"
#include "app/masters/masters_menu.h"
#include "app/receivables/receivables_menu.h"
#include "app/relay/relay_menu.h"
#include "app/settings/settings_menu.h"
#include "app/slip_entry/slip_entry_menu.h"

int main(int argc, char** argv) {
    // The relay-site browser shares the application's drawing contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    orvane::Masters_Menu_Install();
    orvane::Slip_Entry_Menu_Install();
    orvane::Receivables_Menu_Install();
    orvane::Relay_Menu_Install();
    orvane::Settings_Menu_Install();
    if (const std::optional<int> ended = orvane::Main()) return *ended;
    return app.exec();
}
