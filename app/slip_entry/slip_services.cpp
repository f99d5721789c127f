/*
 * Installed_Slip_Services holds one function-local static Slip_Services whose entries stay empty
 * until set. Each command checks its entry: an empty print entry returns the not-available text,
 * and an empty picker or upload entry shows a message above the target. Relay_Send needs all four
 * upload entries; it selects the group, asks about the chosen slips, unticks those left out, then
 * uploads.
 */
#include "app/slip_entry/slip_services.h"

#include "app/core/messages/dialogs.h"
#include "app/core/records/slip_records.h"
#include "app/slip_entry/relay_sent_question.h"

namespace orvane {

namespace {

void tell(const char* text, QWidget* target) {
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
        tell(kCopyListNotAvailable, target);
}

void Relay_Send(std::int64_t n, QWidget* target, const std::optional<Relay_Send_Shown>& shown) {
    const Slip_Services& s = Installed_Slip_Services();
    if (!s.JFTD_Hachu_Upload_Select || !s.JFTD_Hachu_Upload || !s.JFTD_Hachu_Upload_Chosen ||
        !s.JFTD_Hachu_Upload_Leave_Out) {
        tell(kSendNotAvailable, target);
        return;
    }
    // When the selection finds nothing, nothing is asked or sent.
    if (!s.JFTD_Hachu_Upload_Select(n)) return;
    // Asked from the slips as the selection found them: the send holds them
    // to that state, so a send that comes after the answer is not covered
    // by it.
    const std::vector<Relay_Slip_State> chosen = s.JFTD_Hachu_Upload_Chosen();
    const Relay_Sent_Answer answer = Relay_Ask_Before_Sending_Again(chosen, shown ? &shown->group : nullptr, target);
    // Nothing is sent when the shop stops or leaves out every chosen slip.
    if (answer.stopped || answer.left_out.size() == chosen.size()) return;
    if (!answer.left_out.empty()) s.JFTD_Hachu_Upload_Leave_Out(answer.left_out);
    s.JFTD_Hachu_Upload();
}

}  // namespace orvane
