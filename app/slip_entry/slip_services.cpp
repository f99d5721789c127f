#include "app/slip_entry/slip_services.h"

#include "app/core/messages/dialogs.h"
#include "app/core/records/slip_records.h"

namespace orvane {

namespace {

void Tell(const char* text, QWidget* target) {
    std::string message = text;
    Err_Dialog_Show(message, target, Place_Above_Left_Aligned);
}

}  // namespace

Slip_Services& Installed_Slip_Services() {
    static Slip_Services services;
    return services;
}

std::string Print_Slip() {
    const Slip_Services& s = Installed_Slip_Services();
    return s.Print_Slip ? s.Print_Slip() : std::string(kPrintNotAvailable);
}

void B_Copy_List_Show(QWidget* target) {
    Copy_Dno = 0;
    const Slip_Services& s = Installed_Slip_Services();
    if (s.B_Copy_List)
        s.B_Copy_List();
    else
        Tell(kCopyListNotAvailable, target);
}

void Relay_Send(std::int64_t n, QWidget* target) {
    const Slip_Services& s = Installed_Slip_Services();
    if (!s.JFTD_Hachu_Upload_Select || !s.JFTD_Hachu_Upload) {
        Tell(kSendNotAvailable, target);
        return;
    }
    if (s.JFTD_Hachu_Upload_Select(n)) s.JFTD_Hachu_Upload();
}

}  // namespace orvane
