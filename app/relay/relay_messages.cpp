/*
 * Builds the texts shown after a relay send. A failure in which the site took nothing ends with
 * the unsent note. An unknown outcome lists the slips and asks the shop to check on the site.
 * Texts for a kept reply end with the hachu-response.xml note. Lists are joined with "、", site
 * slip numbers are formatted by Relay_Slip_Named, and lines are split by "\r\n".
 */
#include "app/relay/relay_messages.h"

#include <type_traits>

#include "app/slip_entry/relay_sent_question.h"

namespace orvane {

namespace {

// Relay_Message_No_File and Relay_Message_Not_Stored below are built from these two strings.
// Constants at namespace scope in one file are set up in the order they are defined, so these must
// stay above them.
const std::string Unsent = std::string("\r\n") + Relay_Message_Unsent;
const std::string Reply_Kept = "\r\n応答はJFTDフォルダのhachu-response.xmlに保存しました。";

// Strings and numbers both pass through here: {"12", "", "7"} gives "12、（なし）、7", {3, 15} gives
// "3、15", and an empty vector gives "".
template <class T>
std::string joined(const std::vector<T>& items) {
    std::string text;
    for (const T& item : items) {
        if (!text.empty()) text += "、";
        if constexpr (std::is_same_v<T, std::string>)
            text += item.empty() ? "（なし）" : item;
        else
            text += std::to_string(item);
    }
    return text;
}

std::string with_site_numbers(const std::vector<Hachu_Stale_Result>& slips) {
    std::vector<std::string> named;
    for (const Hachu_Stale_Result& slip : slips) named.push_back(Relay_Slip_Named(slip.dno, slip.slip_no));
    return joined(named);
}

// Each enumerator has its own text; a value outside them reaches the final return and yields an
// empty reason.
std::string net_failure_reason(platform::net::NetFailure failure) {
    using platform::net::NetFailure;
    switch (failure) {
    case NetFailure::Address: return "送信先が見つかりません。";
    case NetFailure::Connect: return "送信先に接続できません。";
    case NetFailure::Tls: return "安全な接続ができません。送信先の証明書を確認できませんでした。";
    case NetFailure::Timeout: return "送信先から時間内に応答がありません。";
    case NetFailure::Transfer: return "通信が途中で切れました。";
    case NetFailure::Too_Large: return "送信先の応答が大きすぎます。";
    }
    return {};
}

}  // namespace

std::string Relay_Message_Network(platform::net::NetFailure failure) {
    return "JFTDに送信できませんでした。\r\n" + net_failure_reason(failure) + Unsent;
}

// The fault text goes in brackets and is followed by both the unsent note and the kept-reply note.
std::string Relay_Message_Fault(const std::string& fault) {
    return "JFTDが要求を受け付けませんでした（" + fault + "）。" + Unsent + Reply_Kept;
}

const std::string Relay_Message_No_File = "送信ファイルを作成できませんでした。" + Unsent;

std::string Relay_Message_Not_Recorded(const std::string& why) {
    return "送信する伝票を記録できませんでした。\r\n" + why + Unsent;
}

// For slips {101, 102} the list reads "101、102"; the kept-reply line is appended only when
// reply_kept is true.
std::string Relay_Message_Unknown(const std::string& what, const std::vector<std::int64_t>& slips, bool reply_kept) {
    return what +
           "\r\nJFTDで受け付けられたかどうか分かりません。\r\n"
           "送信した伝票: " +
           joined(slips) +
           "\r\nJFTDのWebで受け付けられているか確認してください。"
           "これらの伝票を次に送信するときは、再送信してよいかを確認します。" +
           (reply_kept ? Reply_Kept : std::string());
}

std::string Relay_Unknown_Network(platform::net::NetFailure failure) {
    return "JFTDへの送信中に問題が発生しました。\r\n" + net_failure_reason(failure);
}

std::string Relay_Unknown_Http(long status) {
    return "JFTDの受付でエラーが発生しました（HTTP " + std::to_string(status) + "）。";
}

// With an empty result, the brackets are left out.
std::string Relay_Unknown_Reply(const std::string& result) {
    std::string text = "JFTDからの応答を確認できませんでした";
    if (!result.empty()) text += "（result: " + result + "）";
    return text + "。";
}

const std::string Relay_Unknown_No_Orders = "JFTDから伝票番号が返されませんでした。";

const std::string Relay_Message_Not_Stored =
    "データは送信されましたが、伝票に送信結果を書き込めませんでした。\r\n"
    "同じ伝票を再送信する前に、JFTDのWebで確認してください。" +
    Reply_Kept;

// Each non-empty list adds its own paragraph, set off by a blank line, in the order missing,
// repeated, foreign, vanished. The written count and the kept-reply note are always present.
std::string Relay_Message_Results_Mismatch(int written, const std::vector<std::int64_t>& missing,
                                           const std::vector<std::int64_t>& repeated,
                                           const std::vector<std::string>& foreign,
                                           const std::vector<std::pair<std::int64_t, std::string>>& vanished) {
    std::string text =
        "データを送信しましたが、JFTDからの結果が送信した伝票と一致しません。\r\n"
        "送信結果を書き込んだ伝票: " +
        std::to_string(written) + "件";
    if (!missing.empty())
        text += "\r\n\r\n結果が返されなかった伝票: " + joined(missing) +
                "\r\nJFTDで受け付けられたかどうかをJFTDのWebで確認してください。"
                "これらの伝票は未送信のまま残り、確認なしには再送信しません。";
    if (!repeated.empty())
        text += "\r\n\r\n結果が重複して返された伝票: " + joined(repeated) +
                "\r\n最初の結果を書き込みました。JFTDのWebで二重に受け付けられていないか確認してください。";
    if (!foreign.empty())
        text += "\r\n\r\n送信していない伝票番号の結果: " + joined(foreign) + "\r\nこの結果は書き込んでいません。";
    if (!vanished.empty()) {
        std::vector<std::string> named;
        for (const auto& [dno, slip_no] : vanished) named.push_back(Relay_Slip_Named(dno, slip_no));
        text += "\r\n\r\n送信中に削除された伝票: " + joined(named) +
                "\r\nJFTDで注文として受け付けられています。不要であればJFTDのWebで取り消してください。";
    }
    return text + Reply_Kept;
}

std::string Relay_Message_Changed_While_Sent(const std::vector<Hachu_Stale_Result>& changed,
                                             const std::vector<Hachu_Stale_Result>& own_shop) {
    std::string text = "データを送信しましたが、送信中に他の端末または画面で変更された伝票があります。";
    if (!changed.empty())
        text += "\r\n\r\n次の伝票は送信中に修正されたため、JFTDには修正前の内容で受け付けられています。\r\n伝票番号: " +
                with_site_numbers(changed) +
                "\r\nJFTDのWebで、このJFTD伝票番号の注文を修正後の内容に直すか、取り消してください。"
                "送信し直すのは注文を取り消した後にしてください（取り消さずに送信すると二重の注文になります）。";
    // With both lists empty, only the opening sentence and the closing lines remain.
    if (!own_shop.empty())
        text +=
            "\r\n\r\n次の伝票は送信中に自店伝票に変更されましたが、JFTDで注文として受け付けられています。\r\n伝票番号: " +
            with_site_numbers(own_shop) + "\r\n不要であればJFTDのWebでこのJFTD伝票番号の注文を取り消してください。";
    return text + "\r\nこれらの伝票は送信済として記録しました。" + Reply_Kept;
}

std::string Relay_Message_Resend_Question(const std::vector<std::pair<std::int64_t, Hachu_Record_State>>& slips) {
    // One paragraph for each thing the record tells, the most pressing first.
    struct Kind {
        Hachu_Record_State state;
        const char* text;
    };
    // The order of this table sets the order of the paragraphs. A slip whose state is not listed
    // here appears in no paragraph.
    static const Kind kinds[] = {
        {Hachu_Record_State::Running,
         "次の伝票は、他の端末または画面から送信中で、JFTDからの結果をまだ受け取っていません。"},
        {Hachu_Record_State::Unknown,
         "次の伝票は、他のコンピュータまたは以前のプログラムから送信されました。"
         "送信中か、結果が返されないまま終わったかは分かりません。"},
        {Hachu_Record_State::Cut, "次の伝票は、送信中にプログラムが終了したため、JFTDからの結果が分かりません。"},
        {Hachu_Record_State::Ended, "次の伝票は前回の送信でJFTDから結果が返されませんでした。"},
    };
    std::string text;
    // Slip numbers are collected for one kind at a time, in input order. A kind with no slips is
    // skipped, and the blank line goes only between paragraphs.
    for (const Kind& kind : kinds) {
        std::vector<std::int64_t> named;
        for (const auto& [dno, state] : slips)
            if (state == kind.state) named.push_back(dno);
        if (named.empty()) continue;
        if (!text.empty()) text += "\r\n\r\n";
        text += std::string(kind.text) + "\r\n伝票番号: " + joined(named);
    }
    // The warning and the Yes/No question are appended whatever states were present.
    return text +
           "\r\nJFTDで受け付けられている場合、再送信すると二重の注文になります。\r\n\r\n"
           "JFTDのWebで受け付けられていないことを確認しましたか？\r\n"
           "［はい］これらの伝票も送信します。［いいえ］これらの伝票を除いて送信します。";
}

// An empty list drops its paragraph; with both lists empty, the result is "".
std::string Relay_Message_Not_Posted(const std::vector<std::int64_t>& answered,
                                     const std::vector<std::int64_t>& withdrawn) {
    std::string text;
    if (!answered.empty())
        text = "次の伝票は、選んだ後に他の端末または画面から送信され、JFTDの結果が記録されています。\r\n伝票番号: " +
               joined(answered) + "\r\n二重の注文にならないよう、これらの伝票は送信しませんでした。";
    if (!withdrawn.empty()) {
        if (!text.empty()) text += "\r\n\r\n";
        text += "次の伝票は、選んだ後に削除されたか自店伝票に変更されたため、送信しませんでした。\r\n伝票番号: " +
                joined(withdrawn);
    }
    return text;
}

}  // namespace orvane
