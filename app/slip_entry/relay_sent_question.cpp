/*
 * Composes and asks the question before a send resends slips the relay site already holds.
 * Relay_Ask_Before_Sending_Again keeps only the held slips and sorts them by number. Through
 * Relay_Sent_Since it finds those that gained a result after the screen showed them, and
 * Relay_Sent_Question splits the held slips into that group and the rest. The dialog's answer
 * becomes a Relay_Sent_Answer.
 */
#include "app/slip_entry/relay_sent_question.h"

#include <algorithm>

#include "app/core/messages/dialogs.h"
#include "app/core/values/value_routines.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

// Any answer other than these two, such as an escaped dialog, stops the send.
constexpr std::int16_t kYes = 1, kNo = 2;

std::string named(const std::vector<Relay_Slip_State>& slips) {
    std::string text;
    for (const Relay_Slip_State& slip : slips) {
        if (!text.empty()) text += "、";
        text += Relay_Slip_Named(slip.dno, Value_Text(Null_Conv(From_Db(slip.cdno), std::string())));
    }
    return text;
}

}  // namespace

std::string Relay_Slip_Named(std::int64_t dno, const std::string& site_number) {
    return std::to_string(dno) + "（JFTD伝票番号 " + (site_number.empty() ? "なし" : site_number) + "）";
}

std::string Relay_Sent_Question(const std::vector<Relay_Slip_State>& held, const std::vector<std::int64_t>& since,
                                bool others) {
    std::vector<Relay_Slip_State> sent_since, sent_before;
    for (const Relay_Slip_State& slip : held)
        (std::find(since.begin(), since.end(), slip.dno) != since.end() ? sent_since : sent_before).push_back(slip);
    std::string text;
    if (!sent_since.empty())
        text = "次の伝票は、画面に表示した後に送信され、JFTDの結果が記録されています。\n伝票番号: " + named(sent_since);
    if (!sent_before.empty())
        text +=
            (text.empty() ? "" : "\n") + std::string("次の伝票はJFTDに送信済です。\n伝票番号: ") + named(sent_before);
    text += "\nもう一度送信すると、JFTDで二重の注文になります。\n送信済ですが宜しいですか？";
    if (others) text += "\n［いいえ］これらの伝票を除いて送信します。";
    return text;
}

Relay_Sent_Answer Relay_Ask_Before_Sending_Again(const std::vector<Relay_Slip_State>& chosen,
                                                 const std::vector<Relay_Slip_State>* shown, QWidget* target) {
    std::vector<Relay_Slip_State> held;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(held), Relay_Site_Holds);
    if (held.empty()) return {};
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.dno < b.dno; });
    // With no shown list nothing counts as since, so every held slip is named as sent before.
    const std::vector<std::int64_t> since = shown ? Relay_Sent_Since(chosen, *shown) : std::vector<std::int64_t>{};
    // others is true when some chosen slip is not held, for example three chosen and one held.
    const std::string question = Relay_Sent_Question(held, since, held.size() < chosen.size());
    const std::int16_t answer =
        Msg_Dialog_Show("確認", question, target, Place_Above_Left_Aligned, "はい", "いいえ", {}, kNo);
    if (answer == kYes) return {};
    Relay_Sent_Answer not_again;
    // Both いいえ and a stop list every held slip as left out.
    not_again.stopped = answer != kNo;
    for (const Relay_Slip_State& slip : held) not_again.left_out.push_back(slip.dno);
    if (not_again.stopped) platform::log::write("relay", "the send was stopped at the question before sending again");
    return not_again;
}

}  // namespace orvane
