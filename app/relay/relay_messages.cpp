#include "app/relay/relay_messages.h"

namespace orvane {

namespace {

const std::string Unsent = std::string("\r\n") + Relay_Message_Unsent;
const std::string Reply_Kept = "\r\n応答はJFTDフォルダのhachu-response.xmlに保存しました。";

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

}  // namespace orvane
