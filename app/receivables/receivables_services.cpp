/*
 * Keeps one installed print entry in a function-local static. Zandaka_List_Print calls that entry,
 * or falls back to kReportPrintNotAvailable when none is installed, and shows any non-empty
 * message above the button.
 */
#include "app/receivables/receivables_services.h"

#include "app/core/dialogs.h"

namespace orvane {

namespace {
Zandaka_List_Print_Entry& installed() {
    static Zandaka_List_Print_Entry entry;
    return entry;
}
}  // namespace

void Set_Zandaka_List_Print(Zandaka_List_Print_Entry entry) { installed() = std::move(entry); }

void Zandaka_List_Print(const List_Query& rows, const Date& month, QWidget* button) {
    std::string message = installed() ? installed()(rows, month) : std::string(kReportPrintNotAvailable);
    if (!message.empty()) Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
}

}  // namespace orvane
