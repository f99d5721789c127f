#pragma once
// The messages of a relay send. Each failure says what went wrong and that
// the slips are still unsent, so that the user knows a later send is safe.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/http.h"

namespace orvane {

inline constexpr const char* Relay_Message_Sent =
    "データを送信しました。\r\n確認は[売上一覧]画面から呼び出して[Web照会]で行います。";
inline constexpr const char* Relay_Message_Ng = "データエラーがあったため、送信できませんでした。";
inline constexpr const char* Relay_Message_Auth =
    "ID,パスワード,乱数のいずれかに誤りがあります。\r\n\r\n再送信しますか？";
inline constexpr const char* Relay_Message_Unsent = "伝票は未送信のままです。";

// The transfer failed: no answer came from the site.
std::string Relay_Message_Network(platform::net::NetFailure failure);
// The site answered with an HTTP error status.
std::string Relay_Message_Http(long status);
// The answer could not be read, or its result is none of the known ones
// (`result` as received, "" when there was none).
std::string Relay_Message_Unreadable(const std::string& result);
// The site refused the call with an XML-RPC fault.
std::string Relay_Message_Fault(const std::string& fault);

// "OK" without the slip numbers of the orders.
extern const std::string Relay_Message_No_Orders;
// The request file could not be written.
extern const std::string Relay_Message_No_File;
// The site took the orders, but the slips could not be marked as sent.
extern const std::string Relay_Message_Not_Stored;

// "OK", but the results do not match the orders one to one: how many
// slips were written, which slips sent got no result (the site may have
// taken them), which were named more than once, and which results named a
// slip that was not sent.
std::string Relay_Message_Results_Mismatch(int written, const std::vector<std::int64_t>& missing,
                                           const std::vector<std::int64_t>& repeated,
                                           const std::vector<std::string>& foreign);
inline constexpr const char* Relay_Title_Mismatch = "送信結果の確認";

// The question before a send that holds slips of an earlier send without
// a result: Yes sends them too, No leaves them out.
std::string Relay_Message_Resend_Question(const std::vector<std::int64_t>& slips);
inline constexpr const char* Relay_Title_Resend = "再送信の確認";

}  // namespace orvane
