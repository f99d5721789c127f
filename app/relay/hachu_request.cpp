/*
 * Builds the XML-RPC request text for a relay send. A fixed table maps each order member to an
 * upload-row column, a conversion rule and an origin. Hachu_Order_Members walks that table in
 * order to make one order's pairs, and Hachu_Member_Of_Slip reads the origin flag from the same
 * table. Hachu_Request_Text writes the login members and then the orders array by appending
 * indented lines, so the table's order is the order the members are sent in.
 */
#include "app/relay/hachu_request.h"

#include "app/core/values/value.h"
#include "app/core/values/value_routines.h"
#include "app/relay/hachu_upload_row.h"
#include "app/relay/jftd_formats.h"
#include "app/relay/relay_site.h"
#include "app/relay/xmlrpc_member.h"

namespace orvane {

namespace {

// How member_value turns a row column into the member's text.
enum class Source {
    Constant,       // the text in `column`
    Text_Or_Empty,  // trimmed text; Null or blank is ""
    As_Text,        // the stored value as text (a number in plain decimal)
    Date,           // "yyyy/mm/dd"
    Code3,          // three digits with leading zeros
};

// Where a member's value comes from: the slip's own fields (its texts,
// dates, codes and lines), or outside it (the shop's settings, the day of
// sending, a master's label).
enum class Origin { Slip, Outside };

// `name` is the XML-RPC member name. `column` is a row column, or for Constant the literal value
// itself. `origin` defaults to Slip, so only the entries that name Outside count as outside.
struct Order_Member {
    const char* name;
    const char* column;
    Source source;
    Origin origin = Origin::Slip;
};

// Three entries are Outside: orderShopCd, acceptanceDay and concreteUse. Both wish-date members
// read Htdatef.
constexpr Order_Member Order_Members[] = {
    {"orderDeliveryFlg", "1", Source::Constant},
    {"orderShopCd", "MECD", Source::Text_Or_Empty, Origin::Outside},
    {"orderNum", "ORDNO", Source::As_Text},
    {"orderControlNum", "KANRINO", Source::As_Text},
    {"orderPersonName", "Tanto", Source::Text_Or_Empty},
    {"acceptanceDay", "UTDATE", Source::Date, Origin::Outside},
    {"tempDeliveryShopCd", "Youcd", Source::Text_Or_Empty},
    {"receiverPostalCd", "TZIP", Source::Text_Or_Empty},
    {"receiverTel", "TTEL", Source::Text_Or_Empty},
    {"receiverContact", "Ttel2", Source::Text_Or_Empty},
    {"receiverAddress", "TADDR", Source::Text_Or_Empty},
    {"receiverNameKanji", "TNAME", Source::Text_Or_Empty},
    {"receiverNameKana", "Tkana", Source::Text_Or_Empty},
    {"receiverMwcClassCd", "Tsex", Source::As_Text},
    {"receiverGenerationCd", "Told", Source::As_Text},
    {"reportHopeDateFrom", "Htdatef", Source::Date},
    // The wish date is one day: "to" repeats "from".
    {"reportHopeDateTo", "Htdatef", Source::Date},
    {"reportHopeTime", "HTTIME", Source::Text_Or_Empty},
    {"receiverHouseholder", "SETAI", Source::Text_Or_Empty},
    {"orderMasterPostalCd", "CZIP", Source::Text_Or_Empty},
    {"orderMasterAddress", "CAddr", Source::Text_Or_Empty},
    {"orderMasterNameKanji", "CName", Source::Text_Or_Empty},
    {"orderMasterNameKana", "Ckana", Source::Text_Or_Empty},
    {"orderMasterTel", "CTEL", Source::Text_Or_Empty},
    {"orderMasterTelContact", "Ctel2", Source::Text_Or_Empty},
    {"orderMasterMailAddress", "Cmail", Source::Text_Or_Empty},
    {"mailRefuseFlg", "MFLG", Source::As_Text},
    {"orderMasterMwcClassCd", "Csex", Source::As_Text},
    {"orderMasterGenerationCd", "Cold", Source::As_Text},
    {"slipReturnClassCd", "JHKBN", Source::As_Text},
    {"goodsFormCd1", "SKEITAI1", Source::As_Text},
    {"goodsName1", "HINMEI1", Source::Text_Or_Empty},
    {"hopeGoodsNum1", "SGUIDO1", Source::Text_Or_Empty},
    {"goodsKindCd1", "HINSHU1", Source::Code3},
    {"othersKind1", "OHINSHU1", Source::Text_Or_Empty},
    {"goodsUseCd", "YOTO", Source::As_Text},
    // The purpose's name in M_YOTO; the slip holds only its code (goodsUseCd).
    {"concreteUse", "YOTONM", Source::Text_Or_Empty, Origin::Outside},
    {"goodsQuantity", "SU", Source::As_Text},
    {"money", "KIN", Source::As_Text},
    {"unitCd", "TANI", Source::As_Text},
    {"messageKindCd", "Msgcd", Source::As_Text},
    {"message", "Msg", Source::Text_Or_Empty},
    {"note", "BIKO", Source::Text_Or_Empty},
    {"orderShopDeliveryCharge", "FUTAN", Source::As_Text},
    {"variousExpense", "shokeihi", Source::As_Text},
};
// Adding or removing an entry fails the build until this count is changed as well.
static_assert(std::size(Order_Members) == 45);

// Constant returns the column text without reading the row, so orderDeliveryFlg always gives "1".
// Every other source reads the column through From_Db. Text_Or_Empty turns a Null into an empty
// string before Value_Text. The Constant case inside the switch cannot be reached, since it
// returned above.
std::string member_value(const Hachu_Upload_Row& row, const Order_Member& m) {
    if (m.source == Source::Constant) return m.column;
    const Value v = From_Db(Hachu_Upload_Value(row, m.column));
    switch (m.source) {
    case Source::Text_Or_Empty: return Value_Text(Null_Conv(v, std::string()));
    case Source::As_Text: return Value_Text(v);
    case Source::Date: return Jftd_Date_Text(v);
    case Source::Code3: return Jftd_Code_Text(v, 3);
    case Source::Constant: break;
    }
    return {};
}

// Appends `tabs` TAB characters, the text and an LF, so every line ends with LF, including the
// last one.
void line(std::string& out, int tabs, std::string_view text) {
    out.append(static_cast<std::size_t>(tabs), '\t');
    out += text;
    out += '\n';
}

}  // namespace

// Emits one pair per table entry, so every order has the same 45 members in the same order
// whatever the row holds.
Hachu_Members Hachu_Order_Members(const Hachu_Upload_Row& row) {
    Hachu_Members members;
    members.reserve(std::size(Order_Members));
    for (const Order_Member& m : Order_Members) members.emplace_back(m.name, member_value(row, m));
    return members;
}

// Matches names exactly. A name that is not in the table also gives false, the same as an Outside
// member.
bool Hachu_Member_Of_Slip(std::string_view name) {
    for (const Order_Member& m : Order_Members)
        if (name == m.name) return m.origin == Origin::Slip;
    return false;
}

// The three bytes at the start are the UTF-8 byte-order mark, written before the XML declaration.
std::string Hachu_Request_Text(const Hachu_Login& login, const std::vector<Hachu_Members>& orders) {
    std::string out = "\xEF\xBB\xBF";
    line(out, 0, R"(<?xml version="1.0" encoding="utf-8"?>)");
    line(out, 0, "<methodCall>");
    line(out, 1, std::string("<methodName>") + XmlRpc_Method + "</methodName>");
    line(out, 1, "<params>");
    line(out, 2, "<param>");
    line(out, 3, "<value>");
    line(out, 4, "<struct>");
    XmlRpc_Write_Member(out, 5, "softwareId", "Orvane");
    XmlRpc_Write_Member(out, 5, "userId", login.user_id);
    XmlRpc_Write_Member(out, 5, "password", login.password);
    XmlRpc_Write_Member(out, 5, "randomNumPosition", std::to_string(login.position));
    XmlRpc_Write_Member(out, 5, "randomNum", std::to_string(login.number));
    // The count is the number of orders, e.g. three slips give "3", and the array below holds
    // exactly that many struct values. With no orders it gives "0" and an empty data element.
    XmlRpc_Write_Member(out, 5, "totalDataCount", std::to_string(orders.size()));
    line(out, 5, "<member>");
    line(out, 6, "<name>orders</name>");
    line(out, 6, "<value>");
    line(out, 6, "<array>");
    line(out, 7, "<data>");
    for (const Hachu_Members& order : orders) {
        line(out, 8, "<value>");
        line(out, 9, "<struct>");
        // Members are written in the vector's order, with their values as given.
        for (const auto& [name, value] : order) XmlRpc_Write_Member(out, 10, name, value);
        line(out, 9, "</struct>");
        line(out, 8, "</value>");
    }
    line(out, 7, "</data>");
    line(out, 6, "</array>");
    line(out, 6, "</value>");
    line(out, 5, "</member>");
    line(out, 4, "</struct>");
    line(out, 3, "</value>");
    line(out, 2, "</param>");
    line(out, 1, "</params>");
    line(out, 0, "</methodCall>");
    return out;
}

}  // namespace orvane
