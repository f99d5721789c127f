#pragma once
// The XML-RPC request of a relay send, as the text of the file hachu.xml:
// UTF-8 with a byte-order mark, LF line ends, one TAB a level; the method
// call with the login and the card's answer in six members of the top
// struct, then the member "orders", an array of one struct of 45 string
// members per slip sent.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/relay/hachu_upload_row.h"
#include "platform/db/database.h"

namespace orvane {

// Who sends, and the answer to the matrix card.
struct Hachu_Login {
    std::string user_id;
    std::string password;
    std::int16_t position = 0;
    std::int16_t number = 0;
};

// Members of one order, name and value, in the order they are sent.
using Hachu_Members = std::vector<std::pair<std::string, std::string>>;

// The 45 members of a slip's upload row. Texts go as they are stored,
// trimmed; a Null goes as an empty text; dates as "yyyy/mm/dd"; the kind
// of goods with three digits.
Hachu_Members Hachu_Order_Members(const Hachu_Upload_Row& row);

// Whether order member `name` is made from the slip's own fields. The
// others come from outside the slip: the shop's member code, the day of
// sending and the purpose's name in M_YOTO (the slip holds only the code).
bool Hachu_Member_Of_Slip(std::string_view name);

// The whole file's bytes.
std::string Hachu_Request_Text(const Hachu_Login& login, const std::vector<Hachu_Members>& orders);

}  // namespace orvane
