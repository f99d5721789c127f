#include "app/relay/relay_messages.h"

#include <type_traits>

namespace orvane {

namespace {

const std::string Unsent = std::string("\r\n") + Relay_Message_Unsent;
const std::string Reply_Kept = "\r\n応答はJFTDフォルダのhachu-response.xmlに保存しました。";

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

}  // namespace

std::string Relay_Message_Network(platform::net::NetFailure failure) {
    using platform::net::NetFailure;
    std::string reason;
    switch (failure) {
    case NetFailure::Address: reason = "送信先が見つかりません。"; break;
    case NetFailure::Connect: reason = "送信先に接続できません。"; break;
    case NetFailure::Tls: reason = "安全な接続ができません。送信先の証明書を確認できませんでした。"; break;
    case NetFailure::Timeout: reason = "送信先から時間内に応答がありません。"; break;
    case NetFailure::Transfer: reason = "通信が途中で切れました。"; break;
    case NetFailure::Too_Large: reason = "送信先の応答が大きすぎます。"; break;
    }
    return "JFTDに送信できませんでした。\r\n" + reason + Unsent;
}

std::string Relay_Message_Http(long status) {
    return "JFTDの受付でエラーが発生しました（HTTP " + std::to_string(status) + "）。" + Unsent + Reply_Kept;
}

std::string Relay_Message_Unreadable(const std::string& result) {
    std::string text = "JFTDからの応答を確認できませんでした";
    if (!result.empty()) text += "（result: " + result + "）";
    return text + "。" + Unsent + Reply_Kept;
}

std::string Relay_Message_Fault(const std::string& fault) {
    return "JFTDが要求を受け付けませんでした（" + fault + "）。" + Unsent + Reply_Kept;
}

const std::string Relay_Message_No_Orders =
    "JFTDから伝票番号が返されませんでした。送信されたかどうかをJFTDのWebで確認してください。" + Unsent + Reply_Kept;

const std::string Relay_Message_No_File = "送信ファイルを作成できませんでした。" + Unsent;

const std::string Relay_Message_Not_Stored =
    "データは送信されましたが、伝票に送信結果を書き込めませんでした。\r\n"
    "同じ伝票を再送信する前に、JFTDのWebで確認してください。" +
    Reply_Kept;

std::string Relay_Message_Results_Mismatch(int written, const std::vector<std::int64_t>& missing,
                                           const std::vector<std::int64_t>& repeated,
                                           const std::vector<std::string>& foreign) {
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
    return text + Reply_Kept;
}

std::string Relay_Message_Resend_Question(const std::vector<std::int64_t>& slips) {
    return "次の伝票は前回の送信でJFTDから結果が返されませんでした。\r\n伝票番号: " + joined(slips) +
           "\r\nJFTDで受け付けられている場合、再送信すると二重の注文になります。\r\n\r\n"
           "JFTDのWebで受け付けられていないことを確認しましたか？\r\n"
           "［はい］これらの伝票も送信します。［いいえ］これらの伝票を除いて送信します。";
}

}  // namespace orvane
