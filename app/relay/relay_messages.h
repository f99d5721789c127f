#pragma once
// The messages of a relay send. A failure after which the site certainly
// took nothing says what went wrong and that the slips are still unsent,
// so that the user knows a later send is safe; one whose outcome the
// program cannot know names the slips and asks the shop to look on the
// site, since they may have been taken.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/hachu_write_back.h"
#include "platform/net/http.h"

namespace orvane {

inline constexpr const char* Relay_Message_Sent =
    "データを送信しました。\r\n確認は[売上一覧]画面から呼び出して[Web照会]で行います。";
inline constexpr const char* Relay_Message_Ng = "データエラーがあったため、送信できませんでした。";
inline constexpr const char* Relay_Message_Auth =
    "ID,パスワード,乱数のいずれかに誤りがあります。\r\n\r\n再送信しますか？";
inline constexpr const char* Relay_Message_Unsent = "伝票は未送信のままです。";

// The transfer failed before the request could reach the site (no
// address, no connection, a certificate not trusted).
std::string Relay_Message_Network(platform::net::NetFailure failure);
// The site refused the call with an XML-RPC fault.
std::string Relay_Message_Fault(const std::string& fault);

// The request file could not be written.
extern const std::string Relay_Message_No_File;
// The slips could not be marked as being sent (`why`): nothing was sent.
std::string Relay_Message_Not_Recorded(const std::string& why);

// The outcome is unknown: `what` happened (one of the texts below), the
// slips sent are named, the shop is asked to look on the site, and told
// that a later send asks before it sends them again. `reply_kept`: the
// reply was kept as hachu-response.xml.
std::string Relay_Message_Unknown(const std::string& what, const std::vector<std::int64_t>& slips, bool reply_kept);
// The transfer ended after the request may have reached the site.
std::string Relay_Unknown_Network(platform::net::NetFailure failure);
// A reply with an HTTP status other than 200 without a known result.
std::string Relay_Unknown_Http(long status);
// A reply that could not be read, or whose result is none of the known
// ones (`result` as received, "" when there was none).
std::string Relay_Unknown_Reply(const std::string& result);
// "OK" without the slip numbers of the orders.
extern const std::string Relay_Unknown_No_Orders;
// The site took the orders, but the slips could not be marked as sent.
extern const std::string Relay_Message_Not_Stored;

// "OK", but the results do not match the orders one to one: how many
// slips were written, which slips sent got no result (the site may have
// taken them), which were named more than once, which results named a
// slip that was not sent, and which slips sent were deleted before their
// result came (with the site's slip number).
std::string Relay_Message_Results_Mismatch(int written, const std::vector<std::int64_t>& missing,
                                           const std::vector<std::int64_t>& repeated,
                                           const std::vector<std::string>& foreign,
                                           const std::vector<std::pair<std::int64_t, std::string>>& vanished = {});
inline constexpr const char* Relay_Title_Mismatch = "送信結果の確認";

// "OK", but slips changed while they were sent, each named with the site's
// slip number and recorded as sent: `changed` were corrected (the site holds
// them as they were: the shop corrects or cancels that order on the site
// before it sends anything again), `own_shop` were turned own-shop (the
// site holds an order the shop may not want).
std::string Relay_Message_Changed_While_Sent(const std::vector<Hachu_Stale_Result>& changed,
                                             const std::vector<Hachu_Stale_Result>& own_shop);
inline constexpr const char* Relay_Title_Changed_While_Sent = "送信中に変更された伝票";

// The question before a send that holds slips recorded by other sends, each
// with what its record tells (a send running, ended without an answer, cut
// off by its program's end, or one this terminal cannot judge): Yes sends
// them too, No leaves them out.
std::string Relay_Message_Resend_Question(const std::vector<std::pair<std::int64_t, Hachu_Record_State>>& slips);
inline constexpr const char* Relay_Title_Resend = "再送信の確認";

// Slips chosen for a send that were not sent: `answered` received the
// site's result from another send (another terminal, or another screen)
// after they were chosen; `withdrawn` were deleted or turned into own-shop
// slips after they were chosen.
std::string Relay_Message_Not_Posted(const std::vector<std::int64_t>& answered,
                                     const std::vector<std::int64_t>& withdrawn);
inline constexpr const char* Relay_Title_Sent_Meanwhile = "送信済みの伝票";
inline constexpr const char* Relay_Title_Not_Posted = "送信しなかった伝票";

}  // namespace orvane
