#include "app/slip_entry/slip_services.h"

#include <algorithm>

#include "app/core/messages/dialogs.h"
#include "app/core/records/slip_records.h"

namespace orvane {

namespace {

constexpr std::int16_t kYes = 1;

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
    if (!s.JFTD_Hachu_Upload_Select || !s.JFTD_Hachu_Upload || (shown && !s.JFTD_Hachu_Upload_Chosen)) {
        tell(kSendNotAvailable, target);
        return;
    }
    if (!s.JFTD_Hachu_Upload_Select(n)) return;
    if (shown) {
        // Asked from the slips as the selection found them: the send holds
        // them to that state, so a send that comes after the answer is not
        // covered by it.
        const std::vector<Relay_Slip_State> chosen = s.JFTD_Hachu_Upload_Chosen();
        const std::vector<std::int64_t> since = Relay_Sent_Since(chosen, shown->group);
        const bool sent = std::any_of(chosen.begin(), chosen.end(), Relay_Slip_Sent);
        if (!since.empty() || (shown->ask_when_sent && sent)) {
            if (Msg_Dialog_Show("確認", Relay_Sent_Question(since), target, Place_Above_Left_Aligned, "はい",
                                "いいえ") != kYes)
                return;
        }
    }
    s.JFTD_Hachu_Upload();
}

std::string Relay_Sent_Question(const std::vector<std::int64_t>& since) {
    if (since.empty()) return "送信済ですが宜しいですか？";
    std::string slips;
    for (const std::int64_t dno : since) slips += (slips.empty() ? "" : "、") + std::to_string(dno);
    return "次の伝票は、画面に表示した後に送信され、JFTDの結果が記録されています。\n伝票番号: " + slips +
           "\n送信済ですが宜しいですか？";
}

}  // namespace orvane
